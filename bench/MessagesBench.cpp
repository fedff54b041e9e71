// Messages benchmark, offscreen at 375 × 667: the messages page against a local server that
// answers 100 pages of 10 messages (texts of one to ten lines). It prints the time to append a
// page (from the footer's load to the painted rows, the local round trip included, and the
// client's own part: the answer taken into the list and the rows painted), the time to scroll
// through all 1,000 messages frame by frame, and the most row widgets alive against the rows in
// view (the rows are reused).
//
//   messages_bench [rounds]

#include "common/PagedListController.h"
#include "model/GlobalData.h"
#include "model/UserInfoModel.h"
#include "net/BaseNetApi.h"
#include "platform/Application.h"
#include "platform/AppSettings.h"
#include "platform/LoadMoreFooter.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "usercentre/MyMsgView.h"
#include "usercentre/MyMsgViewController.h"

#include <httplib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int kPages = 100;
constexpr int kPageSize = 10;

std::string pageText(int page)
{
    QJsonArray list;
    if (page >= 1 && page <= kPages) {
        for (int i = 0; i < kPageSize; ++i) {
            const int n = (page - 1) * kPageSize + i;
            QString content;
            for (int line = 0; line <= n % 10; ++line)
                content += QStringLiteral("您购买的“老沂蒙火锅双人套餐”已完成消费，欢迎评价，评价可得经验值。");
            list.append(QJsonObject{{QStringLiteral("contact"), QStringLiteral("订单消费提醒%1").arg(n + 1)},
                                    {QStringLiteral("time"), QStringLiteral("2016-09-28 19:42")},
                                    {QStringLiteral("content"), content},
                                    {QStringLiteral("isRead"), n % 3 ? QStringLiteral("1") : QStringLiteral("0")}});
        }
    }
    const QJsonObject answer{{QStringLiteral("success"), QStringLiteral("0")},
                             {QStringLiteral("message"), QString()},
                             {QStringLiteral("data"), QJsonObject{{QStringLiteral("dataList"), list}}}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double worst(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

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

struct Figures
{
    std::vector<double> appends;
    std::vector<double> clientParts;
    std::vector<double> frames;
    std::vector<double> scrollThrough;
    int mostWidgets = 0;
    int mostInView = 0;
    bool complete = true;
};

void measureRound(Figures &figures)
{
    Window window;
    window.makeKeyAndVisible();
    auto *root = new ViewController;
    auto *nav = new NavigationController(root);
    window.setRootViewController(nav);
    auto *screen = new MyMsgViewController;
    nav->pushViewController(screen, false);
    MyMsgView *content = screen->myMsgView();
    TableView *table = content->tableView();
    PagedListController *list = content->msgList();
    QPixmap canvas(table->size());
    QElapsedTimer clientTimer;
    bool answered = false;
    QObject::connect(list, &PagedListController::pageAnswered, [&] {
        clientTimer.start();
        answered = true;
    });
    if (!spinUntil([&] { return answered && !list->isLoading(); })) {
        figures.complete = false;
        return;
    }
    for (int page = 2; page <= kPages; ++page) {
        answered = false;
        QElapsedTimer timer;
        timer.start();
        table->loadMoreFooter()->beginRefreshing();
        if (!spinUntil([&] { return answered && !list->isLoading(); })) {
            figures.complete = false;
            return;
        }
        table->render(&canvas);
        figures.clientParts.push_back(clientTimer.nsecsElapsed() / 1e6);
        figures.appends.push_back(timer.nsecsElapsed() / 1e6);
    }
    figures.complete = figures.complete && list->rowCount() == kPages * kPageSize;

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
        figures.mostWidgets = std::max(figures.mostWidgets, table->cellWidgetCount());
        figures.mostInView = std::max(figures.mostInView, int(table->visibleCells().size()));
    }
    figures.scrollThrough.push_back(whole.nsecsElapsed() / 1e6);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Application::configure(app);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    httplib::Server server;
    // The body is a second write: without this it waits for the delayed acknowledgement (~40 ms).
    server.set_tcp_nodelay(true);
    server.Get("/pmq/app/v3/getMyMessage", [](const httplib::Request &req, httplib::Response &res) {
        const int page = req.has_param("page") ? std::atoi(req.get_param_value("page").c_str()) : 1;
        res.set_content(pageText(page), "application/json; charset=utf-8");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const QString base = QStringLiteral("http://127.0.0.1:%1/pmq/app/v3/").arg(port);
    BaseNetApi::setAllowInsecureHttp(true);
    BaseNetApi::setBaseUrl(base);
    UserInfoModel user;
    user.setSessionId(QStringLiteral("BENCH"));
    GlobalData::sharedInstance()->setSelfInfo(user);

    Figures figures;
    for (int run = 0; run < runs && figures.complete; ++run)
        measureRound(figures);
    server.stop();
    serving.join();
    if (!figures.complete) {
        std::printf("the messages did not all load\n");
        return 1;
    }
    std::printf("1000 messages in 100 pages of 10, %d rounds\n", runs);
    std::printf("append a page, footer to painted rows (local round trip included): median %.2f ms, worst %.2f ms\n",
                median(figures.appends), worst(figures.appends));
    std::printf("  of which the client's part (answer taken, rows painted): median %.2f ms, worst %.2f ms\n",
                median(figures.clientParts), worst(figures.clientParts));
    std::printf("scroll through all 1000, a fifth of a screen a frame: median frame %.2f ms, worst frame %.2f ms, whole list median %.1f ms\n",
                median(figures.frames), worst(figures.frames), median(figures.scrollThrough));
    std::printf("row widgets alive at most: %d, rows in view at most: %d\n", figures.mostWidgets, figures.mostInView);
    return 0;
}
