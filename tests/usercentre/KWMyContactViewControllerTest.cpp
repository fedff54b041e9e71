// The older contacts and invitation-code scenes: the tab widget with its fixed counts, the
// second tab (underline, pager, counts), a tab tapped again, a swipe that does nothing; the
// code scene's back and share buttons.
#include "UserCentreFixture.h"

#include "core/AppKeys.h"
#include "platform/NavigationBar.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "usercentre/KWFirstContactViewController.h"
#include "usercentre/KWMyContactViewController.h"
#include "usercentre/KWMyQRCodeViewController.h"
#include "usercentre/KWSecondContactViewController.h"
#include "usercentre/RCSegmentView.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The observer is registered before any page exists. It keeps the object of every
// kSelectVCNotification, so tests can count tab selections and see which button was posted.
class ContactSceneTest : public UserCentreFixture
{
protected:
    void SetUp() override
    {
        UserCentreFixture::SetUp();
        NotificationCenter::defaultCenter().addObserver(&observer, AppKeys::kSelectVCNotification,
                                                        [this](const Notification &posted) { selected.append(posted.object.value<QObject *>()); });
    }

    KWMyContactViewController *open()
    {
        auto *page = new KWMyContactViewController;
        push(page);
        return page;
    }

    // Label colours are read from the palette's WindowText role.
    static QColor colourOf(QLabel *label)
    {
        return label->palette().color(QPalette::WindowText);
    }

    QObject observer;
    QList<QObject *> selected;
};

} // namespace

// The counts 221人 and 3000人 are shown without any server request. The first tab starts selected,
// with a 17 px font against 15 and its count in the highlight colour. The underline covers the
// left half at y 57 with a height of 3, the pager starts at y 60, and the second child page sits
// one screen width to the right.
TEST_F(ContactSceneTest, TwoEmptyPagesUnderTabsWithFixedCounts)
{
    KWMyContactViewController *page = open();
    EXPECT_EQ(page->title(), QStringLiteral("我的人脉"));
    EXPECT_EQ(nav->navigationBar()->barTintColor(), QColor(241, 161, 72));
    RCSegmentView *tabs = page->segmentView();
    const int W = Screen::width();
    EXPECT_EQ(tabs->geometry(), QRect(0, 0, W, Screen::height()));
    ASSERT_EQ(page->childViewControllers().size(), 2);
    EXPECT_NE(qobject_cast<KWFirstContactViewController *>(page->childViewControllers().at(0)), nullptr);
    EXPECT_NE(qobject_cast<KWSecondContactViewController *>(page->childViewControllers().at(1)), nullptr);
    EXPECT_EQ(tabs->nameArray(), (QStringList{QStringLiteral("直接邀请"), QStringLiteral("间接邀请")}));
    EXPECT_EQ(tabs->firstNumLabel()->text(), QStringLiteral("221人"));
    EXPECT_EQ(tabs->secondNumLabel()->text(), QStringLiteral("3000人"));
    EXPECT_EQ(colourOf(tabs->firstNumLabel()), QColor(241, 161, 72));
    EXPECT_EQ(colourOf(tabs->secondNumLabel()), QColor(51, 51, 51));
    EXPECT_EQ(tabs->seleBtn(), tabs->tabButton(0));
    EXPECT_EQ(tabs->tabButton(0)->font().pixelSize(), 17);
    EXPECT_EQ(tabs->tabButton(1)->font().pixelSize(), 15);
    EXPECT_EQ(tabs->line()->geometry(), QRect(0, 57, W / 2, 3));
    EXPECT_EQ(tabs->segmentScrollV()->geometry(), QRect(0, 60, W, Screen::height() - 60));
    EXPECT_EQ(page->childViewControllers().at(1)->view()->geometry(), QRect(W, 0, W, Screen::height()));
    EXPECT_EQ(server.requestCount(), 0);
    screenshot(QStringLiteral("contact-scene"));
}

// Tapping the second tab swaps the check states and fonts, gives the counts 16 and 14 px, and
// posts one notification carrying the tapped button. The underline animates to lineTarget with its
// centre at 3W/4, the middle of the right half. The pager scrolls to x = W.
TEST_F(ContactSceneTest, TheSecondTabMovesTheUnderlineAndThePagerAndSwapsTheCounts)
{
    KWMyContactViewController *page = open();
    RCSegmentView *tabs = page->segmentView();
    const int W = Screen::width();
    ASSERT_TRUE(driver->tap(tabs->tabButton(1)));
    EXPECT_EQ(tabs->seleBtn(), tabs->tabButton(1));
    EXPECT_TRUE(tabs->tabButton(1)->isChecked());
    EXPECT_FALSE(tabs->tabButton(0)->isChecked());
    EXPECT_EQ(tabs->tabButton(1)->font().pixelSize(), 17);
    EXPECT_EQ(tabs->tabButton(0)->font().pixelSize(), 15);
    EXPECT_EQ(colourOf(tabs->secondNumLabel()), QColor(241, 161, 72));
    EXPECT_EQ(tabs->secondNumLabel()->font().pixelSize(), 16);
    EXPECT_EQ(colourOf(tabs->firstNumLabel()), QColor(51, 51, 51));
    EXPECT_EQ(tabs->firstNumLabel()->font().pixelSize(), 14);
    ASSERT_TRUE(QTest::qWaitFor([tabs] { return tabs->line()->geometry() == tabs->lineTarget(); }, 3000));
    EXPECT_NEAR(tabs->line()->x() + tabs->line()->width() / 2.0, 3 * W / 4.0, 0.5) << "centre at 3W/4";
    ASSERT_TRUE(QTest::qWaitFor([tabs, W] { return tabs->segmentScrollV()->contentOffset() == QPointF(W, 0); }, 3000));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first(), tabs->tabButton(1));
    // A pixel read at the underline's centre shows it is really drawn in the highlight colour, not
    // just placed.
    EXPECT_EQ(driver->grab().pixelColor(tabs->line()->mapTo(window.get(), tabs->line()->rect().center())), QColor(241, 161, 72))
        << "the underline shows";
    screenshot(QStringLiteral("contact-scene-second-tab"));

    // The same tab again runs the same steps and posts again.
    ASSERT_TRUE(driver->tap(tabs->tabButton(1)));
    EXPECT_EQ(selected.size(), 2);
    EXPECT_EQ(tabs->seleBtn(), tabs->tabButton(1));
    EXPECT_TRUE(tabs->tabButton(1)->isChecked());

    // Going back to the first tab returns the pager to 0 and gives the first count the highlight
    // and the 16 px size again.
    ASSERT_TRUE(driver->tap(tabs->tabButton(0)));
    ASSERT_TRUE(QTest::qWaitFor([tabs] { return tabs->segmentScrollV()->contentOffset() == QPointF(0, 0); }, 3000));
    EXPECT_EQ(colourOf(tabs->firstNumLabel()), QColor(241, 161, 72));
    EXPECT_EQ(tabs->firstNumLabel()->font().pixelSize(), 16);
}

// A leftward drag across 60% of the viewport, starting at 80% of its width. After the pager comes
// to rest its offset is still 0 and nothing was posted, so only tab taps move the pager.
TEST_F(ContactSceneTest, ASwipeOnThePagerDoesNothing)
{
    KWMyContactViewController *page = open();
    ScrollView *pager = page->segmentView()->segmentScrollV();
    const QPointF middle(pager->viewport()->width() * 0.8, pager->viewport()->height() / 2.0);
    driver->drag(pager, middle, middle - QPointF(pager->viewport()->width() * 0.6, 0), 8, true);
    ScreenDriver::waitUntilAtRest(pager);
    EXPECT_EQ(pager->contentOffset(), QPointF(0, 0));
    EXPECT_TRUE(selected.isEmpty());
}

// This page runs without a navigation bar. Its image views exist but both labels are empty.
// Tapping share neither pushes nor presents anything, while back removes the page from the top.
TEST_F(ContactSceneTest, TheCodeSceneGoesBackAndItsShareDoesNothing)
{
    auto *page = new KWMyQRCodeViewController;
    push(page);
    EXPECT_FALSE(page->needNav());
    EXPECT_NE(page->headerImageView(), nullptr);
    EXPECT_NE(page->QRImageView(), nullptr);
    EXPECT_TRUE(page->nickNameLabel()->text().isEmpty()) << "no code fills the outlets";
    EXPECT_TRUE(page->inviteIdLabel()->text().isEmpty());
    screenshot(QStringLiteral("qrcode-scene"));
    ASSERT_TRUE(driver->tap(QStringLiteral("shareButton")));
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    ASSERT_TRUE(driver->tap(QStringLiteral("backButton")));
    EXPECT_TRUE(QTest::qWaitFor([this, page] { return nav->topViewController() != page; }, 3000));
}
