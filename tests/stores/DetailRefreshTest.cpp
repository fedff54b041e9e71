// A pull on the store or the deal page is over however its answer ends: also when the answer
// went for a user who has signed out since and another one is signed in, who is shown nothing
// of it. Both pages work alike; each row runs on one of them.
#include "DetailAnswers.h"

#include "support/QtPrinters.h"

#include "core/BaseViewController.h"
#include "model/GlobalData.h"
#include "net/BaseNetApi.h"
#include "platform/Hud.h"
#include "platform/RefreshHeader.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "stores/DetailNavView.h"
#include "stores/QVActivitiesViewController.h"
#include "stores/QVActivityView.h"
#include "stores/QVRStoreDetailViewController.h"

#include <QLabel>

#include <ostream>
#include <string>

namespace {

// Who is signed in when the pulled answer comes, the user who pulled having signed out.
enum class Next { Nobody, AnotherUser };

struct RefreshCase
{
    const char *name;
    bool store;
    Next next;
};

void PrintTo(const RefreshCase &row, std::ostream *os)
{
    *os << row.name;
}

const QString kOldName = QStringLiteral("老沂蒙火锅");
const QString kNewName = QStringLiteral("沂蒙火锅新店");

class DetailRefreshTest : public DetailPageFixture, public ::testing::WithParamInterface<RefreshCase>
{
protected:
    QString detail() const { return detailEndpoint(GetParam().store); }
    void open()
    {
        page = newPage(GetParam().store);
        push(page);
        ASSERT_TRUE(ScreenDriver::waitUntil([this] { return count(detail()) == 1 && loadEnded(); }));
        ASSERT_EQ(barOf(page)->titleLable()->text(), kOldName);
    }
    BaseNetApi *load() const
    {
        if (auto *store = qobject_cast<QVRStoreDetailViewController *>(page))
            return store->storeDetailNetApi();
        if (auto *deal = qobject_cast<QVActivitiesViewController *>(page))
            return deal->activityDetailNetApi();
        return nullptr;
    }
    bool loadEnded() const { return load() && load()->requestOperation().isFinished(); }
    ScrollView *content() const
    {
        if (auto *store = qobject_cast<QVRStoreDetailViewController *>(page))
            return store->tbView();
        if (auto *deal = qobject_cast<QVActivitiesViewController *>(page))
            return deal->activityView()->scrView();
        return nullptr;
    }

    QPointer<BaseViewController> page;
};

TEST_P(DetailRefreshTest, ThePullEndsAndOnlyItsOwnUserOrNobodySeesTheAnswer)
{
    const RefreshCase &c = GetParam();
    signIn(QStringLiteral("SID-A"));
    open();
    // The next answer names the store otherwise, so what of it is shown can be seen.
    setInBothAnswers(QStringLiteral("storeName"), kNewName);
    {
        std::lock_guard<std::mutex> lock(mutex);
        held = QStringList{detail()};
    }
    ASSERT_TRUE(driver->pullToRefresh(content()));
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return count(detail()) == 2 && server.heldCount() == 1; }));
    ASSERT_TRUE(content()->refreshHeader()->isRefreshing());

    BaseViewController::resetSignedInState();
    if (c.next == Next::AnotherUser) {
        GlobalData::sharedInstance()->setSelfInfo(UserInfoModel(QJsonObject{{QStringLiteral("userName"), QStringLiteral("pmq_linyi")},
                                                                            {QStringLiteral("phone"), QStringLiteral("13605390618")},
                                                                            {QStringLiteral("sessionId"), QStringLiteral("SID-B")}}));
    }
    const QStringList before = Hud::shownTexts();
    server.release();
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return loadEnded() && server.heldCount() == 0; }));
    ScreenDriver::processEvents(100);
    screenshot(QStringLiteral("detail-refresh-%1").arg(QLatin1String(c.name)));

    EXPECT_FALSE(content()->refreshHeader()->isRefreshing()) << "the header still spins";
    if (c.next == Next::Nobody) {
        EXPECT_EQ(barOf(page)->titleLable()->text(), kNewName);
        return;
    }
    EXPECT_EQ(barOf(page)->titleLable()->text(), kOldName) << "the next user was shown the first one's answer";
    EXPECT_EQ(Hud::shownTexts().mid(before.size()), QStringList());
    EXPECT_TRUE(page->hasData());
}

INSTANTIATE_TEST_SUITE_P(Pages, DetailRefreshTest,
                         ::testing::Values(RefreshCase{"StoreNobody", true, Next::Nobody}, RefreshCase{"StoreAnotherUser", true, Next::AnotherUser},
                                           RefreshCase{"DealNobody", false, Next::Nobody}, RefreshCase{"DealAnotherUser", false, Next::AnotherUser}),
                         [](const ::testing::TestParamInfo<RefreshCase> &info) { return std::string(info.param.name); });

} // namespace
