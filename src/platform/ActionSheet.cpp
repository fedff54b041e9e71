/*
 * Builds a bottom sheet on the key window's overlay: show() creates the overlay and the sheet, and
 * build() stacks an optional title, one row per button and, after a gap, a cancel row, then pins
 * the panel to the overlay's bottom edge. Every sheet shown is kept in one static list of guarded
 * pointers, which visibleSheets() and topSheet() filter through onScreen(). A tap outside the
 * panel is routed to the cancel row's index.
 */
#include "platform/ActionSheet.h"

#include "platform/Label.h"
#include "platform/ModalOverlay.h"
#include "platform/SystemStyle.h"
#include "platform/Window.h"

#include <QLabel>
#include <QPushButton>

namespace {

// A function-local static, built on first use; show() appends to it and nothing here removes
// entries, so a deleted sheet leaves a null QPointer behind.
QList<QPointer<ActionSheet>> &sheets()
{
    static QList<QPointer<ActionSheet>> list;
    return list;
}

const int kRowHeight = 50;
const int kGap = 6;

QString rowStyle(const QColor &color)
{
    return QStringLiteral("QPushButton { border: none; border-bottom: 1px solid rgb(224,224,224); background: white;"
                          " color: %1; font-size: 17px; }"
                          "QPushButton:pressed { background: rgb(235,235,235); }")
        .arg(color.name());
}

} // namespace

ActionSheet::ActionSheet(ModalOverlay *overlay, const QString &title, const QStringList &buttons, const QString &cancelTitle,
                         Callback callback)
    : ModalChoice(overlay, std::move(callback))
    , m_title(title)
    , m_buttons(buttons)
    , m_cancelTitle(cancelTitle)
{
}

ActionSheet *ActionSheet::show(const QString &title, const QStringList &buttons, const QString &cancelTitle, Callback callback)
{
    Window *window = Window::keyWindow();
    if (!window)
        return nullptr;
    auto *overlay = new ModalOverlay(window, 102);
    overlay->setObjectName(QStringLiteral("actionSheet"));
    auto *sheet = new ActionSheet(overlay, title, buttons, cancelTitle, std::move(callback));
    sheet->build();
    // The outside-tap handler holds only a guarded pointer, so a tap after the sheet is gone does
    // nothing; with no cancel row (index -1) it does nothing either.
    QPointer<ActionSheet> guard(sheet);
    overlay->setOutsideTapHandler([guard] {
        if (guard && guard->cancelButtonIndex() >= 0)
            guard->tapButton(guard->cancelButtonIndex());
    });
    sheets().append(sheet);
    return sheet;
}

void ActionSheet::build()
{
    QWidget *panel = overlay()->panel();
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#overlayPanel { background: rgb(239,239,244); }"));
    const int width = overlay()->width();
    int y = 0;
    if (!m_title.isEmpty()) {
        auto *label = new Label(m_title, panel);
        label->setObjectName(QStringLiteral("actionSheetTitle"));
        label->setFont(SystemStyle::font(13));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("background: white; color: rgb(143,143,143); border-bottom: 1px solid rgb(224,224,224);"));
        // The title row is never shorter than a button row: a label needing 16 px at width - 32
        // gives max(50, 16 + 24) = 50.
        const int h = std::max(kRowHeight, label->heightForWidth(width - 32) + 24);
        label->setGeometry(0, y, width, h);
        label->show();
        y += h;
    }
    auto addRow = [&](const QString &text, int index) {
        auto *button = new QPushButton(text, panel);
        button->setObjectName(QStringLiteral("actionSheetButton%1").arg(index));
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(rowStyle(SystemStyle::darkText()));
        button->setGeometry(0, y, width, kRowHeight);
        y += kRowHeight;
        addButton(button);
        button->show();
    };
    for (int i = 0; i < m_buttons.size(); ++i)
        addRow(m_buttons.at(i), i);
    // The cancel row takes index m_buttons.size(), the value cancelButtonIndex() returns. Example:
    // a 50 px title and two buttons put rows at 50 and 100, the cancel at 156 after the 6 px gap,
    // and the panel is 206 high.
    if (!m_cancelTitle.isEmpty()) {
        y += kGap;
        addRow(m_cancelTitle, int(m_buttons.size()));
    }
    panel->setGeometry(0, overlay()->height() - y, width, y);
    panel->show();
}

QList<ActionSheet *> ActionSheet::visibleSheets()
{
    return onScreen(sheets());
}

ActionSheet *ActionSheet::topSheet()
{
    const auto list = visibleSheets();
    return list.isEmpty() ? nullptr : list.last();
}

QString ActionSheet::title() const
{
    return m_title;
}

QStringList ActionSheet::buttonTitles() const
{
    QStringList all = m_buttons;
    if (!m_cancelTitle.isEmpty())
        all.append(m_cancelTitle);
    return all;
}

int ActionSheet::cancelButtonIndex() const
{
    return m_cancelTitle.isEmpty() ? -1 : int(m_buttons.size());
}

void ActionSheet::setDestructiveButtonIndex(int index)
{
    if (QPushButton *row = button(index))
        row->setStyleSheet(rowStyle(QColor(255, 59, 48)));
}

QWidget *ActionSheet::view() const
{
    return overlay() ? overlay()->panel() : nullptr;
}

void ActionSheet::addContentView(QWidget *content)
{
    QWidget *panel = view();
    if (!content || !panel)
        return;
    content->setParent(panel);
    content->show();
    content->raise();
}
