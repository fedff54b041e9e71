/*
 * Builds the tab button: a flat white background, a count label over the top three-fifths, a title
 * below it, and an orange underline along the bottom 2 points. The labels and the line pass clicks
 * through to the button. setBtnState recolours both labels and shows or hides the underline, so
 * the button looks selected until it is first called.
 */
#include "core/CommitBtn.h"

#include "core/Theme.h"
#include "platform/Label.h"

#include <QLabel>

namespace {

void setTextColor(QLabel *label, const QColor &color)
{
    // Inside a button a label would take the button's text role; it draws with its own colour.
    label->setForegroundRole(QPalette::WindowText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

CommitBtn::CommitBtn(const QRect &frame, const QString &title, const QString &count, bool hasCount, QWidget *parent)
    : QPushButton(parent)
{
    setGeometry(frame);
    setFlat(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Button, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    const int w = frame.width();
    const int h = frame.height();
    // For example, a height of 50 gives a 30-point count line and a 20-point title line.
    const int countHeight = h * 3 / 5;

    m_countLabel = new Label(count, this);
    m_countLabel->setGeometry(0, 0, w, countHeight);
    m_countLabel->setAlignment(Qt::AlignCenter);
    m_countLabel->setFont(Theme::systemFont(17));
    // Clicks pass through to the button, so the whole frame triggers it.
    m_countLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_titleLabel = new Label(title, this);
    m_titleLabel->setGeometry(0, countHeight, w, h - countHeight);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(Theme::systemFont(14));
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    if (!hasCount) {
        m_countLabel->hide();
        // Without a count, the title takes the full height and stays vertically centred.
        m_titleLabel->setGeometry(0, 0, w, h);
    }

    m_lineBg = new QWidget(this);
    // The underline lies over the bottom 2 points of the title label.
    m_lineBg->setGeometry(0, h - 2, w, 2);
    // Inside a button a child fills with the button's role unless told otherwise.
    m_lineBg->setBackgroundRole(QPalette::Window);
    QPalette linePalette = m_lineBg->palette();
    linePalette.setColor(QPalette::Window, Theme::barOrange());
    m_lineBg->setPalette(linePalette);
    m_lineBg->setAutoFillBackground(true);
    m_lineBg->setAttribute(Qt::WA_TransparentForMouseEvents);

    setTextColor(m_countLabel, Theme::barOrange());
    setTextColor(m_titleLabel, Theme::barOrange());
}

void CommitBtn::setBtnState(bool selected)
{
    const QColor color = selected ? Theme::barOrange() : Theme::textUnselected();
    setTextColor(m_countLabel, color);
    // The count label is recoloured even when hidden, so it is ready if shown later.
    setTextColor(m_titleLabel, color);
    m_lineBg->setVisible(selected);
}
