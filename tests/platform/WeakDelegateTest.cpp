/*
 * Checks that WeakDelegate<Listener> only hands out a Listener whose QObject is still alive. A
 * pointer to an object that is both a QObject and a Listener is tracked, and once that object is
 * destroyed, get() gives null for the holder and for every earlier copy. A Listener that is not a
 * QObject, or a QObject that is not a Listener, is never held.
 */
#include "platform/WeakDelegate.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

class Listener
{
public:
    virtual ~Listener() = default;
    virtual void told() = 0;
};

// Derives from both QObject and Listener, which is what lets WeakDelegate watch its lifetime.
class ScreenListener : public QObject, public Listener
{
public:
    void told() override { ++count; }
    int count = 0;
};

class PlainListener : public Listener
{
public:
    void told() override {}
};

} // namespace

TEST(WeakDelegateTest, ADelegateThatHasGoneIsNeverHandedOut)
{
    auto screen = std::make_unique<ScreenListener>();
    WeakDelegate<Listener> held = screen.get();
    const WeakDelegate<Listener> copy = held;
    ASSERT_EQ(held.get(), screen.get());
    held.get()->told();
    EXPECT_EQ(screen->count, 1);
    EXPECT_EQ(held.object(), screen.get());

    // The holders must notice when the object is destroyed through the unique_ptr.
    screen.reset();
    EXPECT_EQ(held.get(), nullptr);
    EXPECT_FALSE(held);
    EXPECT_EQ(copy.get(), nullptr) << "a copy taken before watches the same object";
}

TEST(WeakDelegateTest, OnlyQObjectsThatPlayTheRoleAreHeld)
{
    PlainListener plain;
    WeakDelegate<Listener> held = &plain;
    EXPECT_EQ(held.get(), nullptr) << "a delegate whose life cannot be watched is not held";

    QObject other;
    EXPECT_EQ(WeakDelegate<Listener>::fromObject(&other).get(), nullptr);
    EXPECT_EQ(WeakDelegate<Listener>::fromObject(nullptr).get(), nullptr);

    ScreenListener screen;
    const WeakDelegate<Listener> found = WeakDelegate<Listener>::fromObject(&screen);
    EXPECT_EQ(found.get(), static_cast<Listener *>(&screen));
    // Clearing a holder that already holds nothing still leaves it false.
    held.reset();
    EXPECT_FALSE(held);
}
