// Orders benchmark, offscreen at 375 × 667: the order list (all orders) against a local server
// that answers 50 pages of 10 orders of every state and kind (pictures left to the placeholder).
// It prints the time to append a page (from the footer's load to the painted rows, the local
// round trip included, and the client's own part: the answer taken into the list and the rows
// painted), the time to scroll through all 500 orders frame by frame, and the most row widgets
// alive against the rows in view (the rows are reused as they scroll).
//
//   orders_bench [rounds]

#include "PagedListBench.h"

#include "orders/QVMyOrderViewController.h"
#include "platform/NavigationController.h"

#include <QJsonArray>
#include <QJsonObject>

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
    return listAnswer(list);
}

} // namespace

int main(int argc, char **argv)
{
    return runPagedListBench(argc, argv, "orders", "getMyPosts", pageText, kPages, kPageSize, [](NavigationController *nav) {
        auto *screen = new QVMyOrderViewController;
        nav->pushViewController(screen, false);
        return PagedListUnderTest{screen->tbView(), screen->orderList()};
    });
}
