#pragma once

#include "platform/IndexPath.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class NavigationController;
class ScrollView;
class TableView;
class ViewController;
class Window;

// Drives the app's window as a user would: finds what is on screen by object name or by the
// text it shows, taps it with real mouse events at its place (so a widget covered by an alert
// is not reached), types into fields, waits until the screen shows something, reads the HUD
// texts shown so far and saves screenshots.
class ScreenDriver
{
public:
    // A driver for `window` (the key window when none is given).
    explicit ScreenDriver(Window *window = nullptr);

    // The window driven (nullptr when it went away).
    Window *window() const;
    // The controller on top: the last one presented, and inside a navigation stack its top screen.
    ViewController *topViewController() const;

    // The top-most visible widget whose object name is `name`, or nullptr.
    QWidget *findByName(const QString &name) const;
    // The top-most visible widget showing exactly `text` (label, attributed label, button, field text or placeholder), or nullptr.
    QWidget *findByText(const QString &text) const;
    // A widget by object name, else by text.
    QWidget *find(const QString &nameOrText) const;
    // Every visible widget showing `text`, bottom-most first.
    QList<QWidget *> findAllByText(const QString &text) const;
    // The top-most visible widget of type T with that object name (any name when empty).
    template <class T>
    T *findWidget(const QString &name = QString()) const
    {
        T *found = nullptr;
        for (QWidget *w : visibleWidgets()) {
            if (auto *t = qobject_cast<T *>(w); t && (name.isEmpty() || w->objectName() == name))
                found = t;
        }
        return found;
    }
    // Whether something with that object name or text is visible.
    bool isShown(const QString &nameOrText) const;
    // Every text visible on screen, in painting order (to see what the user sees).
    QStringList visibleTexts() const;
    // Every visible widget of the window, in painting order.
    QList<QWidget *> visibleWidgets() const;
    // The part of `widget` the user can see, in window coordinates (empty when none).
    QRect visibleRect(QWidget *widget) const;

    // Taps the widget found by name or text; false when there is none or it is covered.
    bool tap(const QString &nameOrText);
    // Taps the middle of the visible part of `widget`; false when it is hidden or covered.
    bool tap(QWidget *widget);
    // Taps the window at a point (window coordinates), whatever is there.
    void tapAt(const QPoint &point);
    // Taps the middle of the visible part of `widget` twice in quick succession; false when it is hidden or covered.
    bool doubleTap(QWidget *widget);
    // Taps the window twice in quick succession at a point (window coordinates).
    void doubleTapAt(const QPoint &point);
    // Holds the middle of the visible part of `widget` down for `seconds` (under the platform
    // time scale), then lifts; false when it is hidden or covered.
    bool longPress(QWidget *widget, double seconds = 0.8);
    // Holds the window down at a point for `seconds` (under the platform time scale), then lifts.
    void longPressAt(const QPoint &point, double seconds = 0.8);

    // Taps the field found by name or text, clears it and types `text`; false when there is none.
    bool typeText(const QString &nameOrText, const QString &text);
    // Focuses `field` and types `text` at the cursor, character by character.
    bool typeInto(QWidget *field, const QString &text);
    // Clears a line edit or text edit.
    bool clearText(QWidget *field);

    // Spins the event loop until `condition` holds or `timeoutMs` passes; whether it held.
    static bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 3000);
    // Waits until `screen` is the top of `nav`, loaded, visible and done appearing; whether it came.
    static bool waitUntilTop(NavigationController *nav, ViewController *screen, int timeoutMs = 5000);
    // The same without sleeping between rounds of events (waitUntil sleeps, which starves the
    // web engine's own tasks: a page then takes seconds to load). For screens with a web page.
    static bool spinUntil(const std::function<bool()> &condition, int timeoutMs = 5000);
    // Waits until something with that name or text is visible.
    bool waitForShown(const QString &nameOrText, int timeoutMs = 3000) const;
    // Waits until the HUD has shown `text` (since the last clear).
    static bool waitForHudText(const QString &text, int timeoutMs = 3000);
    // Lets pending events (and zero-length timers) run.
    static void processEvents(int ms = 0);

    // Every HUD text shown since the last clear.
    static QStringList hudTexts();
    // The last HUD text shown ("" when none).
    static QString lastHudText();
    // Forgets the HUD texts shown so far.
    static void clearHudTexts();

    // Taps the button titled `title` of the top alert or action sheet; false when there is none.
    bool tapAlertButton(const QString &title);

    // Drags inside `view` from `from` to `to` (its viewport's coordinates) in `steps` moves, as a
    // finger does; the finger rests before it lets go, unless `fling` throws the content on.
    bool drag(ScrollView *view, const QPointF &from, const QPointF &to, int steps = 8, bool fling = false);
    // Drags inside `view` through the points of `path` (its viewport's coordinates, the first
    // where the finger goes down), `steps` moves from each point to the next; the finger rests
    // before it lets go.
    bool dragAlong(ScrollView *view, const QList<QPointF> &path, int steps = 8);
    // Turns the mouse wheel over the middle of `widget` by `notches` (negative: towards the
    // user, moving the content on or, sideways, to the right); the widget under the pointer gets
    // it first and hands it up to its parents until one takes it. False when the widget is
    // hidden or covered.
    bool wheel(QWidget *widget, int notches, Qt::Orientation orientation = Qt::Vertical);
    // Turns the mouse wheel at a point of the window, whatever is there, as wheel() does.
    void wheelAt(const QPoint &point, int notches, Qt::Orientation orientation = Qt::Vertical);
    // Waits until nothing moves the scroll view any more.
    static bool waitUntilAtRest(ScrollView *view, int timeoutMs = 3000);
    // Scrolls the table until the row is in view (in the middle where it can be); false when there is no such row.
    bool scrollToRow(TableView *table, const IndexPath &indexPath);
    // The texts each row in view shows (labels and buttons, in painting order), row by row in table order.
    QList<QStringList> visibleRowTexts(TableView *table) const;
    // Scrolls the row into view and taps it; false when it cannot be reached.
    bool tapRow(TableView *table, const IndexPath &indexPath);
    // Pulls the list down from its top and lets go; whether its refresh header began refreshing.
    bool pullToRefresh(ScrollView *view);
    // Scrolls to the end of the list and pulls it up; whether its load-more footer began loading.
    bool pullUpToLoadMore(ScrollView *view);
    // Swipes the row to the left; whether its delete button shows then.
    bool swipeRowToDelete(TableView *table, const IndexPath &indexPath);
    // Checks the table against its data source and itself: sections and rows as the source says,
    // a widget at its place for every row in view and no more than one extra, headers for the
    // sections in view. Returns the problems found (none when the table is consistent).
    static QStringList checkTableConsistency(TableView *table);

    // What the window shows now.
    QImage grab() const;
    // Saves what the window shows as <screenshot folder>/<name>.png; returns the path ("" on failure).
    QString screenshot(const QString &name) const;
    // The folder screenshots go to: PMQ_SCREENSHOT_DIR, else "screenshots" beside the test program.
    static QString screenshotFolder();
    // How many characters of `text` the font has no glyph for (glyph index 0) when laid out in `font`.
    static int missingGlyphCount(const QString &text, const QFont &font);
    // The font families the glyphs of `text` were actually taken from.
    static QStringList glyphFamilies(const QString &text, const QFont &font);

private:
    // The middle of the visible part of `widget` when nothing lies over it.
    std::optional<QPoint> reachablePoint(QWidget *widget) const;
    // Sends a press or a release at a point of the window.
    void mouseAt(const QPoint &point, bool press);
    // Drags through `path` (the view's viewport coordinates), flinging at the end when asked.
    bool dragPath(ScrollView *view, const QList<QPointF> &path, int steps, bool fling);

    QPointer<Window> m_window;
};
