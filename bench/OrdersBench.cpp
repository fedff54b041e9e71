// Orders benchmark, offscreen at 375 × 667: the order list (all orders) against a local server
// that answers 50 pages of 10 orders of every state and kind (pictures left to the placeholder).
// It prints the time to append a page (from the footer's load to the painted rows, the local
// round trip included, and the client's own part: the answer taken into the list and the rows
// painted), the time to scroll through all 500 orders frame by frame, and the most row widgets
// alive against the rows in view (the rows are reused as they scroll).
//
//   orders_bench [rounds]

#include "common/PagedListController.h"
#include "model/GlobalData.h"
#include "model/UserInfoModel.h"
#include "net/BaseNetApi.h"
#include "orders/QVMyOrderViewController.h"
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
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int kPages = 50;
constexpr int kPageSize = 10;

std::string pageText(int page)
{
    static const char *const kDeals[] = {"老沂蒙火锅双人套餐", "河东小吃街单人体验", "甜蜜时光甜品店双人套餐", "麦霸KTV单人体验"};
    QJsonArray list;
    if (page >= 1 && page <= kPages) {
        for (int i = 0; i < kPageSize; ++i) {
            const int n = (page - 1) * kPageSize + i;
            const bool deal = n % 3 != 2;
            list.append(QJsonObject{{QStringLiteral("orderId"), QStringLiteral("2016%1").arg(n + 1, 12, 10, QLatin1Char('0'))},
                                    {QStringLiteral("orderType"), deal ? QStringLiteral("1") : QStringLiteral("2")},
                                    {QStringLiteral("status"), QString::number(n % 4 + 1)},
                                    {QStringLiteral("orderName"), deal ? QString::fromUtf8(kDeals[n % 4]) : QStringLiteral("到店付款")},
                                    {QStringLiteral("storeName"), QStringLiteral("老沂蒙火锅")},
                                    {QStringLiteral("price"), QStringLiteral("%1.00").arg(20 + n % 90)},
                                    {QStringLiteral("number"), QString::number(1 + n % 3)}});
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
    auto *screen = new QVMyOrderViewController;
    nav->pushViewController(screen, false);
    TableView *table = screen->tbView();
    PagedListController *list = screen->orderList();
    if (!table || !list) {
        figures.complete = false;
        return;
    }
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
    // Without it a small answer waits for the client's delayed acknowledgement (about 40 ms).
    server.set_tcp_nodelay(true);
    server.Get("/pmq/app/v3/getMyPosts", [](const httplib::Request &req, httplib::Response &res) {
        const int page = req.has_param("page") ? std::atoi(req.get_param_value("page").c_str()) : 1;
        res.set_content(pageText(page), "application/json; charset=utf-8");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    BaseNetApi::setAllowInsecureHttp(true);
    BaseNetApi::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/pmq/app/v3/").arg(port));
    UserInfoModel user;
    user.setSessionId(QStringLiteral("BENCH"));
    GlobalData::sharedInstance()->setSelfInfo(user);

    Figures figures;
    for (int run = 0; run < runs && figures.complete; ++run)
        measureRound(figures);
    server.stop();
    serving.join();
    if (!figures.complete) {
        std::printf("the orders did not all load\n");
        return 1;
    }
    std::printf("500 orders in 50 pages of 10, %d rounds\n", runs);
    std::printf("append a page, footer to painted rows (local round trip included): median %.2f ms, worst %.2f ms\n",
                median(figures.appends), worst(figures.appends));
    std::printf("  of which the client's part (answer taken, rows painted): median %.2f ms, worst %.2f ms\n",
                median(figures.clientParts), worst(figures.clientParts));
    std::printf("scroll through all 500, a fifth of a screen a frame: median frame %.2f ms, worst frame %.2f ms, whole list median %.1f ms\n",
                median(figures.frames), worst(figures.frames), median(figures.scrollThrough));
    std::printf("row widgets alive at most: %d, rows in view at most: %d\n", figures.mostWidgets, figures.mostInView);
    return 0;
}
