/*
 * Builds a settings page over the key window with three switches that mirror the application's
 * allowed notification types. Toggling any switch writes the whole set of types back through
 * Application. A file-local QPointer remembers the page being shown, so open() returns that page
 * instead of stacking a second one, and the pointer goes null once the page is destroyed. Opening
 * the page sends the application to the background, and goBack() hides the page, deletes it later
 * and brings the application to the foreground again. The constructor only sizes and colours the
 * page; open() must call build() afterwards to add the bar and rows at that size.
 */
#include "platform/NotificationSettings.h"

#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/Switch.h"
#include "platform/SystemStyle.h"
#include "platform/Window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

const QString NotificationSettings::kSettingsUrl = QStringLiteral("prefs:root=NOTIFICATIONS_ID");

namespace {

// The static lives inside a function so it exists whenever it is first used; as a QPointer it
// reads null after the page is deleted.
QPointer<NotificationSettings> &shownPage()
{
    static QPointer<NotificationSettings> page;
    return page;
}

constexpr int kRowHeight = 44;
const QColor kGroupedBackground(239, 239, 244);
const QColor kHairline(200, 199, 204);
const QColor kFootnote(109, 109, 114);

// Draws a one-pixel separator as a filled child widget at the given frame; the parent owns it.
QWidget *hairline(QWidget *parent, const QRect &frame)
{
    auto *line = new QWidget(parent);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, kHairline);
    line->setPalette(palette);
    line->setGeometry(frame);
    return line;
}

} // namespace

NotificationSettings::NotificationSettings(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("notificationSettings"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kGroupedBackground);
    setPalette(palette);
    // Without a window the page keeps a zero size, and build() then takes its width from Screen.
    if (window)
        setGeometry(window->rect());
}

bool NotificationSettings::isSettingsUrl(const QUrl &url)
{
    // The whole URL text must match exactly, so a URL with any extra query or fragment is not this
    // page.
    return url.toString() == kSettingsUrl;
}

NotificationSettings *NotificationSettings::current()
{
    // A page that still exists but is hidden counts as not shown, so open() then builds a fresh
    // one.
    return shownPage() && shownPage()->isVisible() ? shownPage().data() : nullptr;
}

NotificationSettings *NotificationSettings::open()
{
    if (NotificationSettings *page = current())
        return page;
    Window *window = Window::keyWindow();
    if (!window)
        return nullptr;
    auto *page = new NotificationSettings(window);
    page->build();
    shownPage() = page;
    // The settings app covers the app: nothing of the app, not even its HUD, shows through.
    window->addOverlay(page);
    // The application goes to the background only after the page is already in place over the
    // window.
    Application::shared().enterBackground();
    return page;
}

void NotificationSettings::build()
{
    const int width = this->width() > 0 ? this->width() : Screen::width();
    // With a 20-point status bar and a 44-point navigation bar, barBottom is 64, and the first row
    // then starts at 99.
    const int barBottom = Screen::statusBarHeight() + Screen::navigationBarHeight();

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("notificationSettingsBar"));
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, QColor(248, 248, 248));
    bar->setPalette(barPalette);
    bar->setGeometry(0, 0, width, barBottom);
    hairline(bar, QRect(0, barBottom - 1, width, 1));

    auto *title = new Label(QStringLiteral("通知"), bar);
    title->setFont(SystemStyle::boldFont(17));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(0, Screen::statusBarHeight(), width, Screen::navigationBarHeight());

    const QString appName = QGuiApplication::applicationDisplayName();
    auto *back = new QPushButton(QStringLiteral("〈 %1").arg(appName), bar);
    m_back = back;
    back->setObjectName(QStringLiteral("notificationSettingsBack"));
    back->setFlat(true);
    back->setFocusPolicy(Qt::NoFocus);
    back->setFont(SystemStyle::font(17));
    back->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; text-align: left; }")
                            .arg(SystemStyle::systemBlue().name()));
    back->setGeometry(8, Screen::statusBarHeight(), 120, Screen::navigationBarHeight());
    connect(back, &QPushButton::clicked, this, &NotificationSettings::goBack);

    // The rows start 35 below the bar; the header is 20 high and sits 26 above the rows, so it
    // ends 6 above the first separator.
    int y = barBottom + 35;
    auto *header = new Label(QStringLiteral("“%1”的通知方式").arg(appName), this);
    header->setFont(SystemStyle::font(13));
    header->setStyleSheet(QStringLiteral("color: %1;").arg(kFootnote.name()));
    header->setGeometry(15, y - 26, width - 30, 20);

    // A bitmask of the allowed types; each switch starts on when its type's bit is set.
    const int types = Application::shared().currentUserNotificationTypes();
    struct Row
    {
        const char *name;
        const char16_t *title;
        Application::NotificationType type;
        // The member that receives the row's switch, so that switchFor() and switchChanged() can
        // find it later.
        QPointer<Switch> *slot;
    };
    const Row rows[] = {
        {"notificationBadgeSwitch", u"应用图标标记", Application::NotificationBadge, &m_badge},
        {"notificationSoundSwitch", u"声音", Application::NotificationSound, &m_sound},
        {"notificationAlertSwitch", u"提醒", Application::NotificationAlert, &m_alert},
    };
    hairline(this, QRect(0, y - 1, width, 1));
    for (const Row &row : rows) {
        auto *cell = new QWidget(this);
        cell->setAutoFillBackground(true);
        QPalette cellPalette = cell->palette();
        cellPalette.setColor(QPalette::Window, Qt::white);
        cell->setPalette(cellPalette);
        cell->setGeometry(0, y, width, kRowHeight);
        auto *label = new Label(QString::fromUtf16(row.title), cell);
        label->setFont(SystemStyle::font(17));
        label->setGeometry(15, 0, width - 100, kRowHeight);
        auto *toggle = new Switch(cell);
        toggle->setObjectName(QLatin1String(row.name));
        // The switch is right-aligned 15 from the edge and centred vertically; a switch 31 high
        // would sit at (44 - 31) / 2 = 6.
        toggle->move(width - toggle->width() - 15, (kRowHeight - toggle->height()) / 2);
        toggle->setOn((types & row.type) != 0);
        connect(toggle, &Switch::valueChanged, this, &NotificationSettings::switchChanged);
        *row.slot = toggle;
        y += kRowHeight;
        // Inner separators are indented 15 from the left, and the one under the last row spans the
        // full width.
        hairline(this, QRect(&row == &rows[2] ? 0 : 15, y - 1, width, 1));
    }
}

Switch *NotificationSettings::switchFor(Application::NotificationType type) const
{
    // Before build(), or after a switch is destroyed, the QPointer reads null and so does the
    // result.
    switch (type) {
    case Application::NotificationBadge:
        return m_badge;
    case Application::NotificationSound:
        return m_sound;
    case Application::NotificationAlert:
        return m_alert;
    }
    return nullptr;
}

QPushButton *NotificationSettings::backButton() const
{
    return m_back;
}

void NotificationSettings::switchChanged()
{
    // The whole mask is rebuilt from all three switches rather than flipping one bit, so the
    // stored types always match what the switches show; a missing switch counts as off.
    int types = 0;
    if (m_badge && m_badge->isOn())
        types |= Application::NotificationBadge;
    if (m_sound && m_sound->isOn())
        types |= Application::NotificationSound;
    if (m_alert && m_alert->isOn())
        types |= Application::NotificationAlert;
    Application::shared().setUserNotificationTypes(types);
}

void NotificationSettings::goBack()
{
    // The shared pointer is cleared only when it points at this page, so a newer page stays
    // current.
    if (shownPage() == this)
        shownPage() = nullptr;
    hide();
    // Deletion is deferred because goBack() runs from the back button's clicked signal, and the
    // button is a child of this page.
    deleteLater();
    Application::shared().enterForeground();
}
