/*
 * Builds a letter's section header: a dark 16-point label on a strip filled with the section
 * colour. The title is read from and written to that label, which is re-laid out on each resize.
 */
#include "discovery/VDCityHeaderView.h"

#include "core/Theme.h"
#include "platform/Label.h"

#include <QLabel>

#include <algorithm>

VDCityHeaderView::VDCityHeaderView(const QString &reuseIdentifier, QWidget *parent)
    : ReusableView(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("cityHeaderView"));
    // Inside a list a widget would take the list's white as its background.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::sectionBackground());
    setPalette(palette);
    // Parented to the header, which owns and deletes it.
    m_titleLabel = new Label(this);
    m_titleLabel->setFont(Theme::systemFont(16));
    QPalette text = m_titleLabel->palette();
    text.setColor(QPalette::WindowText, Theme::textDark());
    m_titleLabel->setPalette(text);
}

QString VDCityHeaderView::title() const
{
    return m_titleLabel->text();
}

void VDCityHeaderView::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
}

void VDCityHeaderView::resizeEvent(QResizeEvent *event)
{
    ReusableView::resizeEvent(event);
    // The label fills the header's height from 10 points in; std::max keeps its width from going
    // negative on a header narrower than 10.
    m_titleLabel->setGeometry(10, 0, std::max(0, width() - 10), height());
}
