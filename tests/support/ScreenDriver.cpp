#include "support/ScreenDriver.h"

#include "platform/ActionSheet.h"
#include "platform/Alert.h"
#include "platform/AttributedLabel.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTextLayout>
#include <QGlyphRun>
#include <QRawFont>

namespace {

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
        if (!w || w->isWindow() || w->isHidden())
            continue;
        out.append(w);
        collect(w, out);
    }
}

} // namespace

ScreenDriver::ScreenDriver(Window *window)
    : m_window(window ? window : Window::keyWindow())
{
}

Window *ScreenDriver::window() const
{
    return m_window;
}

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

QWidget *ScreenDriver::findByText(const QString &text) const
{
    const auto all = findAllByText(text);
    return all.isEmpty() ? nullptr : all.last();
}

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

bool ScreenDriver::tap(const QString &nameOrText)
{
    return tap(find(nameOrText));
}

bool ScreenDriver::tap(QWidget *widget)
{
    const QRect area = visibleRect(widget);
    if (area.isEmpty())
        return false;
    const QPoint point = area.center();
    QWidget *hit = m_window->childAt(point);
    if (!hit || (hit != widget && !widget->isAncestorOf(hit)))
        return false; // something lies over it
    tapAt(point);
    return true;
}

void ScreenDriver::tapAt(const QPoint &point)
{
    if (!m_window)
        return;
    if (QWindow *handle = m_window->windowHandle()) {
        QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, point);
        return;
    }
    // A window never shown has no platform window: deliver to the widget under the point.
    QWidget *hit = m_window->childAt(point);
    QWidget *target = hit ? hit : m_window.data();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(m_window.data(), point));
}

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
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            QTest::keyClick(field, char(c.unicode()));
        } else {
            // What an input method hands over for a character the keyboard has no key for.
            QInputMethodEvent event;
            event.setCommitString(QString(c));
            QCoreApplication::sendEvent(field, &event);
        }
    }
    return true;
}

bool ScreenDriver::waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

bool ScreenDriver::waitForShown(const QString &nameOrText, int timeoutMs) const
{
    return waitUntil([&] { return isShown(nameOrText); }, timeoutMs);
}

bool ScreenDriver::waitForHudText(const QString &text, int timeoutMs)
{
    return waitUntil([&] { return Hud::shownTexts().contains(text); }, timeoutMs);
}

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
    return texts.isEmpty() ? QString() : texts.last();
}

void ScreenDriver::clearHudTexts()
{
    Hud::clearShownTexts();
}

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
    return m_window ? m_window->grab().toImage() : QImage();
}

QString ScreenDriver::screenshotFolder()
{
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
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString path = folder + QLatin1Char('/') + safe + QStringLiteral(".png");
    return image.save(path, "PNG") ? path : QString();
}

int ScreenDriver::missingGlyphCount(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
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
