// The city searches, keystroke by keystroke: the city picker's filter over its own list of cities
// and the area page's query of the area database, each from the changed text to its results
// table reloaded.
#include "CitySearchBench.h"

#include "discovery/AreaSelectView.h"
#include "discovery/VDCityPickerController.h"
#include "discovery/VDCityPickerSearchResultController.h"
#include "model/DBUtil.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/SearchBar.h"
#include "platform/SearchController.h"
#include "platform/TableView.h"
#include "platform/Window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Each entry is the whole text after one more key, so setText replaces the bar's text with a
// longer prefix each time, as typing would.
const QStringList kPinyinKeystrokes = {QStringLiteral("l"), QStringLiteral("li"), QStringLiteral("lin"),
                                       QStringLiteral("liny"), QStringLiteral("linyi")};
const QStringList kHanziKeystrokes = {QStringLiteral("临"), QStringLiteral("临沂")};

// The times collect every keystroke of every run; lastRows holds the result count after the last
// text of the last run.
struct Keystrokes
{
    std::vector<double> times;
    int lastRows = 0;
};

// This takes a copy and sorts it; the vector must not be empty, which holds because each key list
// has entries and runs is at least one.
double keystrokeMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Types `texts` one after the other into `bar` (each a keystroke), `runs` times, clearing the bar
// between runs; `rows` reads how many results the table shows.
Keystrokes measureKeystrokes(SearchBar *bar, const QStringList &texts, int runs, const std::function<int()> &rows)
{
    Keystrokes figures;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        // Clearing the bar and letting its events settle keeps the reset's work out of the next
        // run's first keystroke.
        bar->setText(QString());
        QCoreApplication::processEvents();
        for (const QString &text : texts) {
            timer.start();
            // No events are processed inside the timed span, so only work done synchronously on
            // the text change is counted.
            bar->setText(text);
            figures.times.push_back(timer.nsecsElapsed() / 1e6);
            // The row count is read after the timer has been sampled, so counting is not timed.
            figures.lastRows = rows();
        }
    }
    return figures;
}

void printKeystrokes(const char *what, const char *keys, const Keystrokes &figures)
{
    std::printf("  %s, typing %s: median %.3f ms, worst %.3f ms (%d results for the last text)\n", what, keys,
                keystrokeMedian(figures.times), *std::max_element(figures.times.begin(), figures.times.end()), figures.lastRows);
}

} // namespace

void benchCitySearch(int runs)
{
    std::printf("city search over the %s area database, per keystroke, text change to results reloaded (goal <= 5 ms):\n",
                DBUtil::cacheDBValid() ? "cached" : "shipped");

    Window window;
    window.makeKeyAndVisible();
    // The picker is handed to the navigation controller, which becomes the window's root.
    auto *picker = new VDCityPickerController;
    picker->setNowCity(QStringLiteral("临沂市"));
    window.setRootViewController(new NavigationController(picker));
    QCoreApplication::processEvents();
    // The search controller is activated and the events processed before its bar is typed into.
    picker->searchController()->setActive(true);
    QCoreApplication::processEvents();
    SearchBar *pickerBar = picker->searchController()->searchBar();
    // The result controller's table may not exist, in which case the count is 0.
    const auto pickerRows = [picker] {
        TableView *table = picker->searchResultVC()->tableView();
        return table ? table->numberOfRowsInSection(0) : 0;
    };
    const Keystrokes pickerPinyin = measureKeystrokes(pickerBar, kPinyinKeystrokes, runs, pickerRows);
    const Keystrokes pickerHanzi = measureKeystrokes(pickerBar, kHanziKeystrokes, runs, pickerRows);
    // The picker's search is deactivated before the area page is measured.
    picker->searchController()->setActive(false);

    // The area page spans the screen's width and its height less 64 points.
    AreaSelectView area(QRect(0, 0, Screen::width(), Screen::height() - 64));
    area.show();
    QCoreApplication::processEvents();
    const auto areaRows = [&area] { return area.tableView()->numberOfRowsInSection(0); };
    const Keystrokes areaPinyin = measureKeystrokes(area.searchBar(), kPinyinKeystrokes, runs, areaRows);
    const Keystrokes areaHanzi = measureKeystrokes(area.searchBar(), kHanziKeystrokes, runs, areaRows);

    printKeystrokes("city picker's filter", "l li lin liny linyi", pickerPinyin);
    printKeystrokes("city picker's filter", "临 临沂", pickerHanzi);
    printKeystrokes("area page's database query", "l li lin liny linyi", areaPinyin);
    printKeystrokes("area page's database query", "临 临沂", areaHanzi);
}
