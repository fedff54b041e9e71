/*
 * Builds the shared state label and spinner and ties a control to a scroll view. attach moves the
 * control onto the viewport, relays the end of each drag to the subclass, then calls didAttach and
 * scrollViewDidChange so the subclass can show and place itself straight away. showState stretches
 * the text across the full width at the given line and places the spinner from the centred text's
 * width.
 */
#include "platform/RefreshControl.h"

#include "platform/ActivityIndicator.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/SystemStyle.h"

#include <QLabel>

RefreshControl::RefreshControl(const QString &objectName, int height, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    resize(parent ? parent->width() : 0, height);
    m_stateLabel = new Label(this);
    m_stateLabel->setObjectName(objectName + QStringLiteral("State"));
    m_stateLabel->setAlignment(Qt::AlignCenter);
    m_stateLabel->setFont(SystemStyle::boldFont(14));
    QPalette palette = m_stateLabel->palette();
    palette.setColor(QPalette::WindowText, SystemStyle::refreshText());
    m_stateLabel->setPalette(palette);
    m_spinner = new ActivityIndicator(this);
}

QLabel *RefreshControl::stateLabel() const
{
    return m_stateLabel;
}

ScrollView *RefreshControl::scrollView() const
{
    return m_scrollView;
}

void RefreshControl::showState(const QString &text, bool spinning, int textTop, int textHeight)
{
    m_stateLabel->setText(text);
    m_stateLabel->setGeometry(0, textTop, width(), textHeight);
    // The spinner stands left of the text.
    const int textWidth = m_stateLabel->fontMetrics().horizontalAdvance(text);
    // The spinner's left edge is 30 pixels left of where the centred text begins, but never below
    // 4; a 320-wide control with 100-pixel text puts it at 160 - 50 - 30 = 80, centred vertically.
    m_spinner->move(std::max(4, width() / 2 - textWidth / 2 - 30), (height() - m_spinner->height()) / 2);
    if (spinning)
        m_spinner->startAnimating();
    else
        m_spinner->stopAnimating();
}

void RefreshControl::didAttach()
{
}

void RefreshControl::attach(ScrollView *scrollView)
{
    m_scrollView = scrollView;
    setParent(scrollView->viewport());
    // Pulling works even while the content is shorter than the view.
    scrollView->setAlwaysBounceVertical(true);
    connect(scrollView, &ScrollView::didEndDragging, this, [this] { scrollViewDidEndDragging(); });
    didAttach();
    scrollViewDidChange();
}
