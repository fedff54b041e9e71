/*
 * Runs a paged-list benchmark from start to finish. An httplib server on a background thread
 * answers each page request with text from a callback, and the request layer is pointed at it with
 * a bench session. Each round opens the list's screen in a fresh window and waits for the first
 * page. It then loads pages 2 onward through the load-more footer, timing each one up to its
 * painted rows, and scrolls the whole content frame by frame. All rounds add to one
 * PagedListFigures; a failed or short round marks it incomplete, which stops the remaining rounds.
 */
#include "PagedListBench.h"

#include "common/PagedListController.h"
#include "model/GlobalData.h"
#include "model/UserInfoModel.h"
#include "net/BaseNetApi.h"
#include "platform/Application.h"
#include "platform/LoadMoreFooter.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <httplib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // An even count gives the upper middle value: of four sorted values it returns index 2, the
    // third. An empty vector gives 0.
    return v.empty() ? 0 : v[v.size() / 2];
}

double worst(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// Network answers and painting arrive as Qt events on this thread, so this runs the event loop in
// slices of at most 5 ms until `done` holds. It returns false after `timeoutMs` without that.
bool spinUntil(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

std::string listAnswer(const QJsonArray &list)
{
    const QJsonObject answer{{QStringLiteral("success"), QStringLiteral("0")},
                             {QStringLiteral("message"), QString()},
                             {QStringLiteral("data"), QJsonObject{{QStringLiteral("dataList"), list}}}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
}

struct LocalPageServer::Serving
{
    httplib::Server server;
    std::thread thread;
};

LocalPageServer::LocalPageServer(const std::string &path, std::function<std::string(int page)> pageText)
    : m_serving(std::make_unique<Serving>())
{
    httplib::Server &server = m_serving->server;
    // The body is a second write: without this it waits for the delayed acknowledgement (~40 ms).
    server.set_tcp_nodelay(true);
    server.Get("/pmq/app/v3/" + path, [pageText](const httplib::Request &req, httplib::Response &res) {
        // A missing page parameter means page 1; a non-numeric one parses as 0, which the shown
        // page callbacks answer with an empty list.
        const int page = req.has_param("page") ? std::atoi(req.get_param_value("page").c_str()) : 1;
        res.set_content(pageText(page), "application/json; charset=utf-8");
    });
    // The port is picked free here, but listening starts on the thread, so the loop below waits
    // for is_running before any request can be sent.
    const int port = server.bind_to_any_port("127.0.0.1");
    // The thread holds `server` by reference; it lives in m_serving, which the destructor keeps
    // alive until the thread is joined.
    m_serving->thread = std::thread([&server] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    BaseNetApi::setAllowInsecureHttp(true);
    BaseNetApi::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/pmq/app/v3/").arg(port));
    UserInfoModel user;
    user.setSessionId(QStringLiteral("BENCH"));
    GlobalData::sharedInstance()->setSelfInfo(user);
}

LocalPageServer::~LocalPageServer()
{
    // listen_after_bind returns only after stop, so joining first would block forever.
    m_serving->server.stop();
    m_serving->thread.join();
}

void measurePagedList(TableView *table, PagedListController *list, int pages, int rows, PagedListFigures &figures)
{
    if (!table || !list) {
        figures.complete = false;
        return;
    }
    QPixmap canvas(table->size());
    QElapsedTimer clientTimer;
    bool answered = false;
    // clientTimer restarts at each answer, so the client part runs from the answer's handling to
    // the painting; `timer` below starts earlier, at the footer.
    QObject::connect(list, &PagedListController::pageAnswered, [&] {
        clientTimer.start();
        answered = true;
    });
    // The screen loads page 1 by itself when it opens; the appends start only once it has arrived
    // and loading is over.
    if (!spinUntil([&] { return answered && !list->isLoading(); })) {
        figures.complete = false;
        return;
    }
    for (int page = 2; page <= pages; ++page) {
        answered = false;
        QElapsedTimer timer;
        timer.start();
        table->loadMoreFooter()->beginRefreshing();
        if (!spinUntil([&] { return answered && !list->isLoading(); })) {
            figures.complete = false;
            return;
        }
        // Rendering into the offscreen pixmap forces the painting that the figures include.
        table->render(&canvas);
        figures.clientParts.push_back(clientTimer.nsecsElapsed() / 1e6);
        figures.appends.push_back(timer.nsecsElapsed() / 1e6);
    }
    // An earlier failed round keeps this false; for the messages bench, `rows` is 100 × 10 = 1000.
    figures.complete = figures.complete && list->rowCount() == rows;

    // Through all the rows in steps of a fifth of a screen, each painted.
    const qreal step = table->height() / 5.0;
    const qreal end = table->maximumContentOffset().y();
    QElapsedTimer whole;
    whole.start();
    for (qreal y = 0; y <= end; y += step) {
        QElapsedTimer frame;
        frame.start();
        table->setContentOffset(QPointF(0, y));
        table->render(&canvas);
        figures.frames.push_back(frame.nsecsElapsed() / 1e6);
        // Comparing the widget count with the visible cells shows whether rows are reused rather
        // than kept.
        figures.mostWidgets = std::max(figures.mostWidgets, table->cellWidgetCount());
        figures.mostInView = std::max(figures.mostInView, int(table->visibleCells().size()));
    }
    figures.scrollThrough.push_back(whole.nsecsElapsed() / 1e6);
}

bool printPagedListFigures(const char *noun, int rows, int pages, int pageSize, int runs, const PagedListFigures &figures)
{
    if (!figures.complete) {
        std::printf("the %s did not all load\n", noun);
        return false;
    }
    std::printf("%d %s in %d pages of %d, %d rounds\n", rows, noun, pages, pageSize, runs);
    std::printf("append a page, footer to painted rows (local round trip included): median %.2f ms, worst %.2f ms\n",
                median(figures.appends), worst(figures.appends));
    std::printf("  of which the client's part (answer taken, rows painted): median %.2f ms, worst %.2f ms\n",
                median(figures.clientParts), worst(figures.clientParts));
    std::printf("scroll through all %d, a fifth of a screen a frame: median frame %.2f ms, worst frame %.2f ms, whole list median %.1f ms\n",
                rows, median(figures.frames), worst(figures.frames), median(figures.scrollThrough));
    std::printf("row widgets alive at most: %d, rows in view at most: %d\n", figures.mostWidgets, figures.mostInView);
    return true;
}

int runPagedListBench(int argc, char **argv, const char *noun, const std::string &path, std::function<std::string(int page)> pageText,
                      int pages, int pageSize, const std::function<PagedListUnderTest(NavigationController *nav)> &open)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Application::configure(app);
    // A non-numeric or zero argument gives one round; with no argument there are five.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    PagedListFigures figures;
    {
        const LocalPageServer server(path, std::move(pageText));
        // A round that leaves the figures incomplete ends the series.
        for (int run = 0; run < runs && figures.complete; ++run) {
            Window window;
            window.makeKeyAndVisible();
            auto *nav = new NavigationController(new ViewController);
            window.setRootViewController(nav);
            const PagedListUnderTest shown = open(nav);
            measurePagedList(shown.table, shown.list, pages, pages * pageSize, figures);
        }
    }
    return printPagedListFigures(noun, pages * pageSize, pages, pageSize, runs, figures) ? 0 : 1;
}
