// Home-page benchmark, offscreen:
//  1. 1,000 popular rows in the home table, reloaded and scrolled one screen, frame by frame:
//     the median and worst time of one frame (reload once, then every scroll step painted);
//  2. a 500-store popular answer from its text to the painted first screen (read, reload, paint).
#include "common/LastestActivityDetailedCell.h"
#include "discovery/MainView.h"
#include "model/StoreInfoModel.h"
#include "net/PopularStoreNetApi.h"
#include "platform/Application.h"
#include "platform/Screen.h"
#include "platform/TableView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString answerText(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        list.append(QJsonObject{{QStringLiteral("storeId"), QString::number(1000 + i)},
                                {QStringLiteral("storeName"), QStringLiteral("沂蒙老火锅第%1店").arg(i)},
                                {QStringLiteral("title"), QStringLiteral("鲜切牛肉 现点现涮")},
                                {QStringLiteral("imageURL"), QString()},
                                {QStringLiteral("price"), QStringLiteral("88")},
                                {QStringLiteral("shopPrice"), QStringLiteral("108")},
                                {QStringLiteral("num"), QString::number(100 + i)},
                                {QStringLiteral("coordinate"), QStringLiteral("%1,35.06").arg(118.30 + i * 0.0001)}});
    }
    const QJsonObject answer{{QStringLiteral("success"), QStringLiteral("0")},
                             {QStringLiteral("message"), QString()},
                             {QStringLiteral("data"), QJsonObject{{QStringLiteral("dataList"), list}}}};
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

// A table data source of plain popular rows (the home table's own rows 7 and on).
class Rows : public QObject, public TableViewDataSource, public TableViewDelegate
{
public:
    QList<StoreInfoModel> stores;
    int tableViewNumberOfRowsInSection(TableView *, int) override { return int(stores.size()); }
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *table, const IndexPath &path) override
    {
        auto *cell = LastestActivityDetailedCell::cellWithTableView(table);
        cell->setData(stores.at(path.row), path.row == 0);
        return cell;
    }
    qreal tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &path) override
    {
        return MainView::heightForRow(MainView::kFirstPopularRow + path.row, Screen::width());
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Application::configure(app);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;

    std::vector<double> frames;
    std::vector<double> reloads;
    std::vector<double> firstScreens;
    for (int run = 0; run < runs; ++run) {
        Rows rows;
        PopularStoreNetApi big(QStringLiteral("371200"), QStringLiteral("1"));
        big.setResponseString(answerText(1000));
        rows.stores = big.getPopularStores().value_or(QList<StoreInfoModel>());
        TableView table;
        table.resize(Screen::width(), Screen::height() - 49);
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.show();
        QPixmap canvas(table.size());
        QElapsedTimer timer;
        timer.start();
        table.reloadData();
        table.render(&canvas);
        reloads.push_back(timer.nsecsElapsed() / 1e6);
        frames.push_back(reloads.back());
        // One screen in 60 steps, each painted.
        const qreal step = table.height() / 60.0;
        for (int i = 1; i <= 60; ++i) {
            timer.restart();
            table.setContentOffset(QPointF(0, step * i));
            table.render(&canvas);
            frames.push_back(timer.nsecsElapsed() / 1e6);
        }

        // From the answer's text to the painted first screen.
        Rows fresh;
        TableView second;
        second.resize(table.size());
        second.setDataSource(&fresh);
        second.setDelegate(&fresh);
        second.show();
        const QString text = answerText(500);
        timer.restart();
        PopularStoreNetApi answer(QStringLiteral("371200"), QStringLiteral("1"));
        answer.setResponseString(text);
        fresh.stores = answer.getPopularStores().value_or(QList<StoreInfoModel>());
        second.reloadData();
        second.render(&canvas);
        firstScreens.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("popular rows, 1000 reloaded and scrolled one screen: median frame %.2f ms, worst frame %.2f ms (goal <= 4 ms)\n",
                median(frames), *std::max_element(frames.begin(), frames.end()));
    std::printf("  of which the reload frame: median %.2f ms, worst %.2f ms\n", median(reloads),
                *std::max_element(reloads.begin(), reloads.end()));
    std::printf("500-store answer to painted first screen: median %.2f ms, worst %.2f ms (goal <= 20 ms)\n",
                median(firstScreens), *std::max_element(firstScreens.begin(), firstScreens.end()));
    return 0;
}
