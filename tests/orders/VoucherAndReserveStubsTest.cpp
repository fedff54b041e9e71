/*
 * Checks the voucher and reservation screens, which only show a no-data picture. Each row builds
 * its screen through a factory, pushes it, and checks the title and the grey background. The
 * screen is then covered and uncovered three times. Each time, exactly one no-data picture must be
 * among the view's images, so reappearing never adds a second. The server must get no request at
 * all.
 */
#include "OrderScreenFixture.h"

#include "core/BaseViewController.h"
#include "orders/MyReserveViewController.h"
#include "orders/MyVoucherViewController.h"
#include "platform/ImageView.h"

#include <QTest>

#include <functional>

namespace {

struct StubCase
{
    const char *name;
    // Builds a fresh screen, so each row works on its own instance.
    std::function<BaseViewController *()> make;
    const char *title;
};

void PrintTo(const StubCase &row, std::ostream *os)
{
    *os << row.name;
}

class StubScreenTest : public OrderScreenFixture, public ::testing::WithParamInterface<StubCase>
{
};

TEST_P(StubScreenTest, ShowsExactlyOneNoDataImageEveryTime)
{
    BaseViewController *screen = GetParam().make();
    push(screen);
    EXPECT_EQ(screen->title(), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(screen->view()->palette().color(QPalette::Window), QColor(246, 246, 246));
    for (int shown = 0; shown < 3; ++shown) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->noDataImage() != nullptr; }, 3000));
        auto images = screen->view()->findChildren<ImageView *>();
        // Only pictures named zanwushuju are kept; other images on the screen are not counted.
        images.erase(std::remove_if(images.begin(), images.end(),
                                    [](ImageView *image) { return image->imageName() != QStringLiteral("zanwushuju"); }),
                     images.end());
        EXPECT_EQ(images.size(), 1) << "shown " << shown + 1;
        auto *over = new ViewController;
        // Covering and uncovering the screen makes it appear again for the next round.
        push(over);
        nav->popViewController(false);
        ASSERT_TRUE(waitUntilTop(screen));
    }
    EXPECT_TRUE(server.requests().isEmpty()) << "the screen asks the server for nothing";
    ASSERT_FALSE(driver->screenshot(QStringLiteral("stub-%1").arg(QString::fromUtf8(GetParam().name))).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, StubScreenTest,
                         ::testing::Values(StubCase{"vouchers", [] { return new MyVoucherViewController; }, "我的代金券"},
                                           StubCase{"reservations", [] { return new MyReserveViewController; }, "我的预约"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
