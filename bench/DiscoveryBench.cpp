// Discovery benchmark, offscreen, for the home page's popular rows and the nearby store list:
//  1. 1,000 rows in a table, reloaded and scrolled one screen, frame by frame: the median and
//     worst time of one frame (reload once, then every scroll step painted);
//  2. a 500-store answer from its text to the painted first screen (read once, reload, paint);
//  3. the city searches, keystroke by keystroke (CitySearchBench.cpp).
#include "CitySearchBench.h"

#include "common/LastestActivityDetailedCell.h"
#include "common/NearbyCell.h"
#include "discovery/MainView.h"
#include "model/GlobalData.h"
#include "model/SearchConditionModel.h"
#include "model/StoreInfoModel.h"
#include "net/PopularStoreNetApi.h"
#include "net/SearchStoreNetApi.h"
#include "platform/Application.h"
#include "platform/Screen.h"
#include "platform/TableView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// This builds an answer shaped like the server's: success "0" and data.dataList holding `count`
// stores, every field a string; for i = 3 the storeId is "1003" and the star is 3 + 3 × 0.5 =
// "4.5".
QString answerText(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        list.append(QJsonObject{{QStringLiteral("storeId"), QString::number(1000 + i)},
                                {QStringLiteral("storeName"), QStringLiteral("沂蒙老火锅第%1店").arg(i)},
                                {QStringLiteral("title"), QStringLiteral("鲜切牛肉 现点现涮")},
                                {QStringLiteral("address"), QStringLiteral("临沂市兰山区沂蒙路%1号").arg(i + 1)},
                                {QStringLiteral("imageURL"), QString()},
                                {QStringLiteral("price"), QStringLiteral("88")},
                                {QStringLiteral("shopPrice"), QStringLiteral("108")},
                                {QStringLiteral("num"), QString::number(100 + i)},
                                {QStringLiteral("star"), QString::number(3 + (i % 5) * 0.5)},
                                {QStringLiteral("mark"), QString::number(20 + i)},
                                {QStringLiteral("coordinate"), QStringLiteral("%1,35.06").arg(118.30 + i * 0.0001)}});
    }
    const QJsonObject answer{{QStringLiteral("success"), QStringLiteral("0")},
                             {QStringLiteral("message"), QString()},
                             {QStringLiteral("data"), QJsonObject{{QStringLiteral("dataList"), list}}}};
    // Compact JSON, handed over as text so the readers parse it as they would a response.
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

// A table data source of store rows: the home table's popular rows (7 and on) or the nearby list's.
class Rows : public QObject, public TableViewDataSource, public TableViewDelegate
{
public:
    // The flag picks both the cell type and the row height.
    explicit Rows(bool nearby)
        : m_nearby(nearby)
    {
    }
    QList<StoreInfoModel> stores;
    int tableViewNumberOfRowsInSection(TableView *, int) override { return int(stores.size()); }
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *table, const IndexPath &path) override
    {
        if (m_nearby) {
            NearbyCell *cell = NearbyCell::cellWithTableView(table);
            cell->setData(stores.at(path.row), true);
            return cell;
        }
        auto *cell = LastestActivityDetailedCell::cellWithTableView(table);
        cell->setData(stores.at(path.row), path.row == 0);
        return cell;
    }
    qreal tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &path) override
    {
        if (m_nearby)
            return NearbyCell::kRowHeight;
        // Row 0 of this source is sized as the home table's first popular row, so heights follow
        // the home page's layout.
        return MainView::heightForRow(MainView::kFirstPopularRow + path.row, Screen::width());
    }

private:
    bool m_nearby;
};

// Reads the stores of an answer text the way the list's request does.
using Reader = std::function<QList<StoreInfoModel>(const QString &text)>;

// Figures accumulate over all runs: each round adds one reload, which is also the first of its 61
// frames, and one first-screen time.
struct Figures
{
    std::vector<double> frames;
    std::vector<double> reloads;
    std::vector<double> firstScreens;
};

// This takes a copy and sorts it; at size / 2 an even count gives the upper of the two middle
// values.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double worst(const std::vector<double> &v)
{
    return *std::max_element(v.begin(), v.end());
}

void measureRound(bool nearby, const Reader &read, const QString &thousand, const QString &fiveHundred, Figures &figures)
{
    Rows rows(nearby);
    // The 1,000-store answer is parsed before the timer starts, so the scroll figures leave
    // parsing out.
    rows.stores = read(thousand);
    TableView table;
    table.resize(Screen::width(), Screen::height() - 49);
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.show();
    // render paints the table into this pixmap at once, so each frame is measured fully painted
    // without running the event loop.
    QPixmap canvas(table.size());
    QElapsedTimer timer;
    timer.start();
    table.reloadData();
    table.render(&canvas);
    // The reload and its first paint count both as the reload time and as the first frame.
    figures.reloads.push_back(timer.nsecsElapsed() / 1e6);
    figures.frames.push_back(figures.reloads.back());
    // One screen in 60 steps, each painted.
    const qreal step = table.height() / 60.0;
    for (int i = 1; i <= 60; ++i) {
        timer.restart();
        table.setContentOffset(QPointF(0, step * i));
        table.render(&canvas);
        figures.frames.push_back(timer.nsecsElapsed() / 1e6);
    }

    // From the answer's text to the painted first screen.
    Rows fresh(nearby);
    TableView second;
    second.resize(table.size());
    second.setDataSource(&fresh);
    second.setDelegate(&fresh);
    second.show();
    // This span covers parsing the 500-store text, the reload and the paint.
    timer.restart();
    fresh.stores = read(fiveHundred);
    second.reloadData();
    second.render(&canvas);
    figures.firstScreens.push_back(timer.nsecsElapsed() / 1e6);
}

void print(const char *what, const char *answer, const Figures &figures)
{
    std::printf("%s, 1000 reloaded and scrolled one screen: median frame %.2f ms, worst frame %.2f ms (goal <= 4 ms)\n", what,
                median(figures.frames), worst(figures.frames));
    std::printf("  of which the reload frame: median %.2f ms, worst %.2f ms\n", median(figures.reloads), worst(figures.reloads));
    std::printf("500-store %s answer to painted first screen: median %.2f ms, worst %.2f ms (goal <= 20 ms)\n", answer,
                median(figures.firstScreens), worst(figures.firstScreens));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Defaults and caches of their own: the city searches read the shipped area database.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    Application::configure(app);
    // At least one run, so every median and worst has values to read.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    // The nearby rows measure their distance from the user.
    GlobalData::sharedInstance()->setUserLocation(QGeoCoordinate(35.06, 118.35));

    // Both answer texts are built once, outside every timed span.
    const QString thousand = answerText(1000);
    const QString fiveHundred = answerText(500);
    // The request is fed the text in place of a network answer; a failed parse gives an empty
    // list, not an abort.
    const Reader popular = [](const QString &text) {
        PopularStoreNetApi request(QStringLiteral("371200"), QStringLiteral("1"));
        request.setResponseString(text);
        return request.getPopularStores().value_or(QList<StoreInfoModel>());
    };
    // The search request is built from a full condition (area, type, sort and page) before the
    // text is fed to it, as the nearby list's request would be.
    const Reader search = [](const QString &text) {
        SearchConditionModel condition;
        condition.setArea(QStringLiteral("371200"));
        condition.setType(QStringLiteral("0"));
        condition.setSort(QStringLiteral("0"));
        condition.setPage(QStringLiteral("1"));
        SearchStoreNetApi request(condition);
        request.setResponseString(text);
        return request.getSearchStores().value_or(QList<StoreInfoModel>());
    };
    Figures home;
    Figures nearby;
    // Home and nearby rounds alternate within each run instead of running as two blocks.
    for (int run = 0; run < runs; ++run) {
        measureRound(false, popular, thousand, fiveHundred, home);
        measureRound(true, search, thousand, fiveHundred, nearby);
    }
    print("popular rows", "popular", home);
    print("nearby rows", "\"getTypeSearchList\"", nearby);
    // The city searches run after the list figures, with the same run count.
    benchCitySearch(runs);
    return 0;
}
