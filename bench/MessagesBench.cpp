// Messages benchmark, offscreen at 375 × 667: the messages page against a local server that
// answers 100 pages of 10 messages (texts of one to ten lines). It prints the time to append a
// page (from the footer's load to the painted rows, the local round trip included, and the
// client's own part: the answer taken into the list and the rows painted), the time to scroll
// through all 1,000 messages frame by frame, and the most row widgets alive against the rows in
// view (the rows are reused).
//
//   messages_bench [rounds]

#include "PagedListBench.h"

#include "platform/NavigationController.h"
#include "usercentre/MyMsgView.h"
#include "usercentre/MyMsgViewController.h"

#include <QJsonArray>
#include <QJsonObject>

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
    return listAnswer(list);
}

} // namespace

int main(int argc, char **argv)
{
    return runPagedListBench(argc, argv, "messages", "getMyMessage", pageText, kPages, kPageSize, [](NavigationController *nav) {
        auto *screen = new MyMsgViewController;
        nav->pushViewController(screen, false);
        return PagedListUnderTest{screen->myMsgView()->tableView(), screen->myMsgView()->msgList()};
    });
}
