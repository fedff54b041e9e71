/*
 * Drives a window's widgets as a user's finger and keyboard would, and reads back what the screen
 * shows. Finding works on the visible widgets, collected in painting order and clipped by every
 * ancestor, so a later match lies uppermost and wins. Taps, presses and wheel turns go through
 * reachablePoint, which refuses a widget that another covers. Events go to the platform window
 * when it has one, and otherwise straight to the widget under the point. Drags stamp their events
 * with a private clock that only grows, and the list helpers build on drag, scroll and wait to
 * pull, load more, swipe and check a table's rows against its data source.
 */
#include "support/ScreenDriver.h"

#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/AttributedLabel.h"
#include "platform/Hud.h"
#include "platform/LoadMoreFooter.h"
#include "platform/NavigationController.h"
#include "platform/RefreshHeader.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewHeaderFooterView.h"
#include "platform/Timer.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>
#include <QGlyphRun>
#include <QRawFont>

namespace {

// Only the first matching type counts. Labels and buttons give their text, and editors give both
// their content and their placeholder. Empty strings are dropped, so an empty field with no
// placeholder adds nothing.
QStringList textsOf(QWidget *w)
{
    QStringList texts;
    if (auto *label = qobject_cast<QLabel *>(w)) {
        texts << label->text();
    } else if (auto *attributed = qobject_cast<AttributedLabel *>(w)) {
        texts << attributed->text();
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        texts << button->text();
    } else if (auto *line = qobject_cast<QLineEdit *>(w)) {
        texts << line->text() << line->placeholderText();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
        texts << plain->toPlainText() << plain->placeholderText();
    } else if (auto *rich = qobject_cast<QTextEdit *>(w)) {
        texts << rich->toPlainText() << rich->placeholderText();
    }
    texts.removeAll(QString());
    return texts;
}

void collect(QWidget *parent, QList<QWidget *> &out)
{
    // Children are kept in stacking order, so this walk is painting order.
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // A hidden widget is skipped together with its whole subtree, and so is a child that is a
        // window of its own.
        if (!w || w->isWindow() || w->isHidden())
            continue;
        out.append(w);
        collect(w, out);
    }
}

} // namespace

// With no window given, this takes the key window as it is now and does not follow a later change
// of key window.
ScreenDriver::ScreenDriver(Window *window)
    : m_window(window ? window : Window::keyWindow())
{
}

Window *ScreenDriver::window() const
{
    return m_window;
}

// Descends through nested navigation stacks to the innermost top screen. An empty stack stops the
// descent and is itself returned.
ViewController *ScreenDriver::topViewController() const
{
    if (!m_window)
        return nullptr;
    ViewController *top = m_window->topViewController();
    while (auto *nav = qobject_cast<NavigationController *>(top)) {
        if (!nav->topViewController())
            break;
        top = nav->topViewController();
    }
    return top;
}

// Keeps painting order, so the last widget of the list lies uppermost. A widget that an ancestor
// or the window clips away entirely is left out, even when it is not hidden.
QList<QWidget *> ScreenDriver::visibleWidgets() const
{
    QList<QWidget *> all;
    if (!m_window)
        return all;
    collect(m_window, all);
    QList<QWidget *> shown;
    for (QWidget *w : std::as_const(all)) {
        if (!visibleRect(w).isEmpty())
            shown.append(w);
    }
    return shown;
}

// The widget's rect in window coordinates, cut down by each ancestor's rect and then by the
// window's. It is empty when the widget or any ancestor is hidden, or when the widget is not
// inside this window. For example, a 100x40 widget at y 380 inside a 400-high parent at y 0 gives
// a 100x20 rect.
QRect ScreenDriver::visibleRect(QWidget *widget) const
{
    if (!m_window || !widget || widget->isHidden() || !m_window->isAncestorOf(widget))
        return QRect();
    QRect rect(widget->mapTo(m_window.data(), QPoint(0, 0)), widget->size());
    for (QWidget *up = widget->parentWidget(); up && up != m_window; up = up->parentWidget()) {
        if (up->isHidden())
            return QRect();
        rect &= QRect(up->mapTo(m_window.data(), QPoint(0, 0)), up->size());
    }
    return rect & m_window->rect();
}

// The last match in painting order wins, so when two screens use the same name the upper one is
// found. An empty name never matches, not even widgets that have no name.
QWidget *ScreenDriver::findByName(const QString &name) const
{
    QWidget *found = nullptr;
    if (name.isEmpty())
        return nullptr;
    for (QWidget *w : visibleWidgets()) {
        if (w->objectName() == name)
            found = w;
    }
    return found;
}

QList<QWidget *> ScreenDriver::findAllByText(const QString &text) const
{
    QList<QWidget *> found;
    for (QWidget *w : visibleWidgets()) {
        if (textsOf(w).contains(text))
            found.append(w);
    }
    return found;
}

// The last match is the uppermost one, as in findByName.
QWidget *ScreenDriver::findByText(const QString &text) const
{
    const auto all = findAllByText(text);
    return all.isEmpty() ? nullptr : all.last();
}

// A name is tried first, so a widget named like another widget's text wins over that widget.
QWidget *ScreenDriver::find(const QString &nameOrText) const
{
    if (QWidget *byName = findByName(nameOrText))
        return byName;
    return findByText(nameOrText);
}

bool ScreenDriver::isShown(const QString &nameOrText) const
{
    return find(nameOrText) != nullptr;
}

QStringList ScreenDriver::visibleTexts() const
{
    QStringList texts;
    for (QWidget *w : visibleWidgets())
        texts << textsOf(w);
    return texts;
}

// False when nothing matches or when the match is covered.
bool ScreenDriver::tap(const QString &nameOrText)
{
    return tap(find(nameOrText));
}

// Uses the centre of the visible part rather than of the whole widget, and asks the window what
// lies at that point. The widget itself or one of its descendants means it is reachable; anything
// else means it is covered.
std::optional<QPoint> ScreenDriver::reachablePoint(QWidget *widget) const
{
    const QRect area = visibleRect(widget);
    if (area.isEmpty())
        return std::nullopt;
    const QPoint point = area.center();
    QWidget *hit = m_window->childAt(point);
    if (!hit || (hit != widget && !widget->isAncestorOf(hit)))
        return std::nullopt; // something lies over it
    return point;
}

bool ScreenDriver::tap(QWidget *widget)
{
    const std::optional<QPoint> point = reachablePoint(widget);
    if (!point)
        return false;
    tapAt(*point);
    return true;
}

bool ScreenDriver::doubleTap(QWidget *widget)
{
    const std::optional<QPoint> point = reachablePoint(widget);
    if (!point)
        return false;
    doubleTapAt(*point);
    return true;
}

void ScreenDriver::doubleTapAt(const QPoint &point)
{
    // Two clicks of QTest are stamped half a second apart on purpose, so that they never pair up:
    // a double tap is sent as one, its taps stamped as a finger makes them, whenever the loop sees them.
    if (m_window) {
        if (QWindow *handle = m_window->windowHandle()) {
            QTest::mouseDClick(handle, Qt::LeftButton, Qt::NoModifier, point);
            return;
        }
    }
    // A window that has never been shown gets two plain taps in a row instead.
    tapAt(point);
    tapAt(point);
}

bool ScreenDriver::longPress(QWidget *widget, double seconds)
{
    const std::optional<QPoint> point = reachablePoint(widget);
    if (!point)
        return false;
    longPressAt(*point, seconds);
    return true;
}

// The press and the release use the same delivery as tapAt.
void ScreenDriver::longPressAt(const QPoint &point, double seconds)
{
    mouseAt(point, true);
    // The finger stays down while the application runs, as a held touch does; a little real time
    // more lets a recogniser's timer of the same scaled length fire first.
    QTest::qWait(Timer::scaledMilliseconds(seconds) + 30);
    mouseAt(point, false);
}

// Sends to the platform window when there is one. Otherwise the event goes to the widget under the
// point, in that widget's own coordinates.
void ScreenDriver::mouseAt(const QPoint &point, bool press)
{
    if (!m_window)
        return;
    if (QWindow *handle = m_window->windowHandle()) {
        if (press)
            QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, point);
        else
            QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, point);
        return;
    }
    QWidget *hit = m_window->childAt(point);
    QWidget *target = hit ? hit : m_window.data();
    const QPoint local = target->mapFrom(m_window.data(), point);
    if (press)
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, local);
    else
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, local);
}

void ScreenDriver::tapAt(const QPoint &point)
{
    if (!m_window)
        return;
    // Through the platform window, Qt delivers the click to whichever widget lies under the point,
    // as a real touch would.
    if (QWindow *handle = m_window->windowHandle()) {
        QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, point);
        return;
    }
    // A window never shown has no platform window: deliver to the widget under the point.
    QWidget *hit = m_window->childAt(point);
    QWidget *target = hit ? hit : m_window.data();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(m_window.data(), point));
}

// Empties the three editable field types directly, with no key events. Any other widget is left as
// it is and gives false, which makes typeText stop.
bool ScreenDriver::clearText(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        line->clear();
        return true;
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(field)) {
        plain->clear();
        return true;
    }
    if (auto *rich = qobject_cast<QTextEdit *>(field)) {
        rich->clear();
        return true;
    }
    return false;
}

bool ScreenDriver::typeText(const QString &nameOrText, const QString &text)
{
    QWidget *field = find(nameOrText);
    if (!field)
        return false;
    // Taps first so the field reacts as it would to a user. The result is not checked, since
    // typeInto gives the field focus itself.
    tap(field);
    if (!clearText(field))
        return false;
    return typeInto(field, text);
}

bool ScreenDriver::typeInto(QWidget *field, const QString &text)
{
    if (!field || field->isHidden())
        return false;
    if (field->window())
        field->window()->activateWindow();
    field->setFocus(Qt::MouseFocusReason);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Printable ASCII is sent as key clicks. For example, 'a' is one keyClick, while 'é' or an
        // emoji is sent as an input-method commit.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            QTest::keyClick(field, char(c.unicode()));
        } else {
            // What an input method hands over for a character the keyboard has no key for; a
            // character outside the basic plane arrives whole, both of its UTF-16 units at once.
            const qsizetype units = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
            QInputMethodEvent event;
            event.setCommitString(text.mid(i, units));
            QCoreApplication::sendEvent(field, &event);
            // Skips the low surrogate, which was already sent together with its high surrogate.
            i += units - 1;
        }
    }
    return true;
}

// The event loop keeps running while this waits, so timers, posted events and replies are
// delivered. Returns false when the timeout passes first.
bool ScreenDriver::waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// The stack is held by a QPointer, so a stack deleted during the wait keeps the condition false
// until the timeout. The screen must be loaded, visible and fully appeared, not merely on top, so
// a push that is still animating does not count.
bool ScreenDriver::waitUntilTop(NavigationController *nav, ViewController *screen, int timeoutMs)
{
    QPointer<NavigationController> stack = nav;
    return waitUntil(
        [stack, screen] {
            return stack && stack->topViewController() == screen && screen->isViewLoaded() && screen->view()->isVisible()
                && screen->appearanceState() == ViewController::AppearanceState::Appeared;
        },
        timeoutMs);
}

// The condition is checked before the deadline, so a condition that already holds gives true even
// with a zero timeout. Each turn of the loop blocks until some event arrives.
bool ScreenDriver::spinUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Wakes the loop now and then, so the condition is looked at even when nothing happens.
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(5);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool ScreenDriver::waitForShown(const QString &nameOrText, int timeoutMs) const
{
    // The name is captured by reference; the lambda does not outlive this call.
    return waitUntil([&] { return isShown(nameOrText); }, timeoutMs);
}

bool ScreenDriver::waitForHudText(const QString &text, int timeoutMs)
{
    // Polls Hud::shownTexts, the same list that hudTexts and lastHudText read.
    return waitUntil([&] { return Hud::shownTexts().contains(text); }, timeoutMs);
}

// First processes events for up to ms milliseconds, then delivers the events that handlers have
// just posted. When ms is above zero, it also waits that long with the loop running, so timers due
// within that time fire. With ms at 0 it only flushes.
void ScreenDriver::processEvents(int ms)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
    QCoreApplication::sendPostedEvents();
    if (ms > 0)
        QTest::qWait(ms);
}

QStringList ScreenDriver::hudTexts()
{
    return Hud::shownTexts();
}

QString ScreenDriver::lastHudText()
{
    const QStringList texts = Hud::shownTexts();
    // An empty string when no HUD text is listed.
    return texts.isEmpty() ? QString() : texts.last();
}

void ScreenDriver::clearHudTexts()
{
    Hud::clearShownTexts();
}

// An alert on top is checked before any action sheet. A title the alert lacks gives false without
// trying a sheet. The button is tapped like any widget, so a covered button fails.
bool ScreenDriver::tapAlertButton(const QString &title)
{
    if (Alert *alert = Alert::topAlert()) {
        const int index = alert->buttonTitles().indexOf(title);
        return index >= 0 && tap(alert->button(index));
    }
    if (ActionSheet *sheet = ActionSheet::topSheet()) {
        const int index = sheet->buttonTitles().indexOf(title);
        return index >= 0 && tap(sheet->button(index));
    }
    return false;
}

QImage ScreenDriver::grab() const
{
    // A null image when there is no window, which makes screenshot return an empty path.
    return m_window ? m_window->grab().toImage() : QImage();
}

QString ScreenDriver::screenshotFolder()
{
    // PMQ_SCREENSHOT_DIR when it is set and not empty; otherwise a screenshots folder beside the
    // test executable.
    const QString fromEnv = qEnvironmentVariable("PMQ_SCREENSHOT_DIR");
    return fromEnv.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots") : fromEnv;
}

QString ScreenDriver::screenshot(const QString &name) const
{
    const QImage image = grab();
    if (image.isNull())
        return QString();
    const QString folder = screenshotFolder();
    QDir().mkpath(folder);
    QString safe = name;
    // Slashes become underscores, so "login/error" is saved as login_error.png in the folder
    // itself, with no subfolder. An empty path comes back when the grab or the save fails.
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString path = folder + QLatin1Char('/') + safe + QStringLiteral(".png");
    return image.save(path, "PNG") ? path : QString();
}

// Counts the glyphs whose index is 0, the font's missing-glyph slot, across every glyph run the
// layout produced, including runs from fallback fonts. For example, "ab" fully covered gives 0,
// and one character that no font can draw adds 1. An empty text gives 0.
int ScreenDriver::missingGlyphCount(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    // Each line takes what text is left; createLine returns an invalid line once nothing remains.
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    int missing = 0;
    int glyphs = 0;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (quint32 index : run.glyphIndexes()) {
            ++glyphs;
            if (index == 0)
                ++missing;
        }
    }
    // No glyph at all for a non-empty text means nothing could be drawn.
    return glyphs == 0 ? int(text.size()) : missing;
}

// The family of the font that actually drew each run, in the order first seen and without repeats.
// It shows which fallback font the layout chose for characters the requested font lacks.
QStringList ScreenDriver::glyphFamilies(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        if (!families.contains(family))
            families.append(family);
    }
    return families;
}

// ---- lists

namespace {

// Drags carry their own clock, so a finger's speed is what the test says, not how fast it runs.
qint64 &dragClock()
{
    // Only ever grows, so each drag's events are stamped later than those of any earlier drag.
    static qint64 clock = 1000000000;
    return clock;
}

// Builds the event in the target's coordinates from a global point. A move names no button of its
// own, press and release name the left button, and buttons gives what is held after the event.
void sendMouse(QWidget *target, QEvent::Type type, const QPointF &global, Qt::MouseButtons buttons, qint64 time)
{
    if (!target)
        return;
    const QPointF local = target->mapFromGlobal(global);
    QMouseEvent event(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    event.setTimestamp(quint64(time));
    QApplication::sendEvent(target, &event);
}

} // namespace

bool ScreenDriver::drag(ScrollView *view, const QPointF &from, const QPointF &to, int steps, bool fling)
{
    return dragPath(view, {from, to}, steps, fling);
}

bool ScreenDriver::dragAlong(ScrollView *view, const QList<QPointF> &path, int steps)
{
    return dragPath(view, path, steps, false);
}

bool ScreenDriver::dragPath(ScrollView *view, const QList<QPointF> &path, int steps, bool fling)
{
    if (!view || view->isHidden() || path.size() < 2)
        return false;
    QWidget *viewport = view->viewport();
    // The widget under the finger gets every event of the gesture, as the phone's touch does. A
    // page that rebuilds its rows while the finger is down may delete it: the rest of the
    // gesture then goes to the viewport, whose scroll view keeps following the finger.
    QPointer<QWidget> pressed = viewport->childAt(path.first().toPoint());
    if (!pressed)
        pressed = viewport;
    const auto target = [&]() -> QWidget * { return pressed ? pressed.data() : viewport; };
    qint64 &clock = dragClock();
    // A second of event time separates gestures, so one drag's release is not taken as part of the
    // next drag.
    clock += 1000;
    sendMouse(target(), QEvent::MouseButtonPress, viewport->mapToGlobal(path.first()), Qt::LeftButton, clock);
    // A steps value below 1 counts as 1, so each leg becomes a single move to its end.
    steps = std::max(1, steps);
    for (qsizetype leg = 1; leg < path.size(); ++leg) {
        const QPointF legFrom = viewport->mapToGlobal(path.at(leg - 1));
        const QPointF legTo = viewport->mapToGlobal(path.at(leg));
        for (int i = 1; i <= steps; ++i) {
            clock += 16;
            sendMouse(target(), QEvent::MouseMove, legFrom + (legTo - legFrom) * (qreal(i) / steps), Qt::LeftButton, clock);
            // Events run after every move, so the view scrolls and may rebuild its rows while the
            // finger is still down.
            processEvents();
        }
    }
    clock += fling ? 8 : 300;
    sendMouse(target(), QEvent::MouseButtonRelease, viewport->mapToGlobal(path.last()), Qt::NoButton, clock);
    processEvents();
    return true;
}

bool ScreenDriver::wheel(QWidget *widget, int notches, Qt::Orientation orientation)
{
    const std::optional<QPoint> point = reachablePoint(widget);
    if (!point)
        return false;
    wheelAt(*point, notches, orientation);
    return true;
}

void ScreenDriver::wheelAt(const QPoint &point, int notches, Qt::Orientation orientation)
{
    if (!m_window)
        return;
    const QPoint global = m_window->mapToGlobal(point);
    // 120 units make one notch, the usual step of one wheel click.
    const QPoint angle = orientation == Qt::Vertical ? QPoint(0, notches * 120) : QPoint(notches * 120, 0);
    // A wheel event sent by hand is not handed on to the parents as the window system's is.
    for (QWidget *w = m_window->childAt(point); w; w = w->parentWidget()) {
        const QPointF local = w->mapFromGlobal(QPointF(global));
        QWheelEvent event(local, QPointF(global), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event starts out ignored, so only a widget that takes the wheel stops the walk. The
        // walk ends at the window at the latest.
        event.ignore();
        QApplication::sendEvent(w, &event);
        if (event.isAccepted() || w == m_window)
            break;
    }
    processEvents();
}

bool ScreenDriver::waitUntilAtRest(ScrollView *view, int timeoutMs)
{
    // The view may go while it is waited for (its screen closed): that ends the wait.
    const QPointer<ScrollView> watched(view);
    return waitUntil([watched] { return !watched || !watched->isScrolling(); }, timeoutMs);
}

// Rejects a row outside its section before scrolling. The row is centred without animation, events
// are flushed so the table lays out, and the result tells whether a cell now exists for the row.
bool ScreenDriver::scrollToRow(TableView *table, const IndexPath &indexPath)
{
    if (!table || indexPath.row < 0 || indexPath.row >= table->numberOfRowsInSection(indexPath.section))
        return false;
    table->scrollToRowAtIndexPath(indexPath, TableView::ScrollPosition::Middle, false);
    processEvents();
    return table->cellForRowAtIndexPath(indexPath) != nullptr;
}

// One list per visible cell, in the order of visibleCells, with the texts of the cell's shown
// descendants. The cell's own text is not read, because collect starts at its children.
QList<QStringList> ScreenDriver::visibleRowTexts(TableView *table) const
{
    QList<QStringList> rows;
    if (!table)
        return rows;
    for (TableViewCell *cell : table->visibleCells()) {
        QList<QWidget *> widgets;
        collect(cell, widgets);
        QStringList texts;
        for (QWidget *w : std::as_const(widgets))
            texts << textsOf(w);
        rows.append(texts);
    }
    return rows;
}

bool ScreenDriver::tapRow(TableView *table, const IndexPath &indexPath)
{
    if (!table)
        return false;
    TableViewCell *cell = table->cellForRowAtIndexPath(indexPath);
    const QRectF place = table->rectForRowAtIndexPath(indexPath);
    // Scrolls only when the row has no cell or the row is not wholly inside the visible content.
    if (!cell || !table->visibleContentRect().contains(place)) {
        if (!scrollToRow(table, indexPath))
            return false;
        cell = table->cellForRowAtIndexPath(indexPath);
    }
    if (!cell)
        return false;
    // A point on the row's left part, clear of buttons rows tend to carry on their right.
    const QRect area = visibleRect(cell);
    if (area.isEmpty())
        return false;
    // For example, a row 390 wide is tapped 40 px from its left edge, and a row 100 wide 25 px in.
    const QPoint point(area.left() + std::min(area.width() / 4, 40), area.center().y());
    // The same covering check as reachablePoint, but made at this point.
    QWidget *hit = m_window->childAt(point);
    if (!hit || (hit != cell && !cell->isAncestorOf(hit)))
        return false;
    tapAt(point);
    return true;
}

bool ScreenDriver::pullToRefresh(ScrollView *view)
{
    if (!view || !view->refreshHeader())
        return false;
    // Earlier scrolling must stop first. The view then jumps to the top, and the drag goes down
    // from y 30 by three header heights plus 20 px.
    waitUntilAtRest(view);
    // An answer may come and end the refresh before the gesture is over: the start is what counts.
    bool began = false;
    const QMetaObject::Connection watch = QObject::connect(view->refreshHeader(), &RefreshHeader::refreshRequested,
                                                           [&began] { began = true; });
    view->setContentOffset(view->minimumContentOffset());
    const qreal x = view->viewport()->width() / 2.0;
    drag(view, QPointF(x, 30), QPointF(x, 30 + 3 * RefreshHeader::kHeight + 20));
    // Disconnected before returning, because the lambda holds a reference to began in this frame.
    QObject::disconnect(watch);
    return began;
}

bool ScreenDriver::pullUpToLoadMore(ScrollView *view)
{
    if (!view || !view->loadMoreFooter())
        return false;
    waitUntilAtRest(view);
    bool began = false;
    const QMetaObject::Connection watch = QObject::connect(view->loadMoreFooter(), &LoadMoreFooter::refreshRequested,
                                                           [&began] { began = true; });
    // Jumps to the end, then drags up 200 px from 40 px above the viewport's bottom edge.
    view->setContentOffset(view->maximumContentOffset());
    const qreal x = view->viewport()->width() / 2.0;
    const qreal bottom = view->viewport()->height();
    drag(view, QPointF(x, bottom - 40), QPointF(x, bottom - 240));
    QObject::disconnect(watch);
    return began;
}

bool ScreenDriver::swipeRowToDelete(TableView *table, const IndexPath &indexPath)
{
    if (!scrollToRow(table, indexPath))
        return false;
    // The row's rect is moved into viewport coordinates by subtracting the content offset. The
    // drag goes 150 px to the left in 6 steps, from 30 px inside the right edge. It succeeds only
    // when the table then marks this row as the one being edited.
    const QRectF place = table->rectForRowAtIndexPath(indexPath).translated(-table->contentOffset());
    const qreal y = place.center().y();
    const qreal right = table->viewport()->width() - 30;
    drag(table, QPointF(right, y), QPointF(right - 150, y), 6);
    return table->editingIndexPath() == indexPath;
}

// Returns each mismatch as a sentence, or an empty list when none is found. Compares the section
// and row counts with the data source. For each row in view, checks that it has a shown cell at
// its place, within 1 px, and checks the header's presence and title. Last, checks that each cell
// in the content view is either shown and owned by a row, or hidden and kept in the reuse pool.
QStringList ScreenDriver::checkTableConsistency(TableView *table)
{
    QStringList problems;
    if (!table)
        return {QStringLiteral("no table")};
    TableViewDataSource *source = table->dataSource();
    if (!source)
        return {QStringLiteral("the table has no data source")};
    const int sections = source->numberOfSectionsInTableView(table);
    if (sections != table->numberOfSections())
        problems << QStringLiteral("sections: the data source has %1, the table %2").arg(sections).arg(table->numberOfSections());
    const QRectF visible = table->visibleContentRect();
    int rowsInView = 0;
    // Only the sections that both sides have are walked, so a count mismatch is reported once and
    // neither side is read past its end.
    for (int s = 0; s < std::min(sections, table->numberOfSections()); ++s) {
        const int rows = source->tableViewNumberOfRowsInSection(table, s);
        if (rows != table->numberOfRowsInSection(s))
            problems << QStringLiteral("section %1: the data source has %2 rows, the table %3").arg(s).arg(rows).arg(table->numberOfRowsInSection(s));
        for (int r = 0; r < table->numberOfRowsInSection(s); ++r) {
            const IndexPath path = IndexPath::forRow(r, s);
            const QRectF place = table->rectForRowAtIndexPath(path);
            // A row of no height counts as in view where its line lies in view.
            const bool inView = place.top() < visible.bottom()
                                && (place.bottom() > visible.top() || (place.height() == 0 && place.top() >= visible.top()));
            // For example, a row at 0..44 is in view of a visible area 0..600. A row of zero
            // height at y 600 is not in view, since its top must lie above 600.
            if (!inView)
                continue;
            ++rowsInView;
            TableViewCell *cell = table->cellForRowAtIndexPath(path);
            if (!cell) {
                problems << QStringLiteral("row %1.%2 is in view but has no widget").arg(s).arg(r);
                continue;
            }
            if (cell->isHidden())
                problems << QStringLiteral("row %1.%2: its widget is hidden").arg(s).arg(r);
            if (std::abs(cell->y() - place.top()) > 1 || std::abs(cell->height() - place.height()) > 1)
                problems << QStringLiteral("row %1.%2: its widget is not at the row's place").arg(s).arg(r);
        }
        const QRectF header = table->rectForHeaderInSection(s);
        const QRectF sectionPlace = table->rectForSection(s);
        const bool titled = !source->tableViewTitleForHeaderInSection(table, s).isEmpty();
        // In the plain style a header counts as in view whenever any part of its section is; in
        // the other styles, the header's own rect decides.
        const bool headerInView = table->style() == TableView::Style::Plain ? sectionPlace.intersects(visible)
                                                                            : header.intersects(visible);
        if (titled && header.height() > 0 && headerInView && !table->headerViewForSection(s))
            problems << QStringLiteral("section %1: its header is in view but not shown").arg(s);
        // Only a header of the stock header view type has its title compared.
        if (auto *plain = qobject_cast<TableViewHeaderFooterView *>(table->headerViewForSection(s))) {
            const QString title = source->tableViewTitleForHeaderInSection(table, s);
            if (!title.isEmpty() && plain->title() != title)
                problems << QStringLiteral("section %1: the header shows \"%2\", the data source says \"%3\"").arg(s).arg(plain->title(), title);
        }
    }
    int shown = 0;
    for (QObject *child : table->contentView()->children()) {
        auto *cell = qobject_cast<TableViewCell *>(child);
        if (!cell)
            continue;
        const bool kept = table->reusePool().contains(cell);
        if (!cell->isHidden()) {
            ++shown;
            if (kept)
                problems << QStringLiteral("a row widget kept for reuse is still shown");
            else if (!table->indexPathForCell(cell))
                problems << QStringLiteral("a shown row widget belongs to no row");
        } else if (!kept) {
            problems << QStringLiteral("a hidden row widget is neither shown nor kept for reuse");
        }
    }
    // One shown cell more than the rows in view is allowed. For example, 10 rows in view allow 11
    // shown cells, and 12 are reported.
    if (shown > rowsInView + 1)
        problems << QStringLiteral("%1 row widgets are shown for %2 rows in view").arg(shown).arg(rowsInView);
    return problems;
}
