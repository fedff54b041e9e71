/*
 * Lays a page out as one picture at the screen's width inside a bouncing scroll view, then places
 * invisible tap targets over it. Every place is given in 750-wide design points and scaled by the
 * screen width over 750. showPicture must run first: it creates the scroll view that buttons are
 * added to and records the design height that corner buttons measure from.
 */
#include "stores/LvYouPicturePage.h"

#include "core/Theme.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "stores/TransparentButton.h"

#include <QPalette>
#include <QWidget>

#include <cmath>

LvYouPicturePage::LvYouPicturePage(QObject *parent)
    : BaseViewController(parent)
{
}

qreal LvYouPicturePage::scaled(qreal designPoints)
{
    // Example: on a 375-point screen, 327 design points become 327 × 375 / 750 = 163.5.
    return designPoints * Screen::width() / kDesignWidth;
}

QRect LvYouPicturePage::scaledRect(const QRectF &designFrame)
{
    // Each edge is rounded on its own, so a button ends exactly where the picture does.
    const int left = int(std::lround(scaled(designFrame.left())));
    const int top = int(std::lround(scaled(designFrame.top())));
    // The right and bottom edges are scaled from the design edges, not from a scaled width, so
    // rounding never leaves a gap. A 245 by 107 corner button on a 1326-high picture at 375
    // points: left 252.5 rounds to 253, top 609.5 to 610, right is 375 and bottom is 663, the
    // picture's own bottom.
    const int right = int(std::lround(scaled(designFrame.left() + designFrame.width())));
    const int bottom = int(std::lround(scaled(designFrame.top() + designFrame.height())));
    return QRect(left, top, right - left, bottom - top);
}

ScrollView *LvYouPicturePage::scrollView() const
{
    return m_scrollView;
}

ImageView *LvYouPicturePage::pictureView() const
{
    return m_pictureView;
}

void LvYouPicturePage::showPicture(ImageNames::Picture picture, qreal designHeight)
{
    m_designHeight = designHeight;
    QWidget *root = view();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Theme::background());
    root->setPalette(palette);

    const int W = Screen::width();
    auto *scroll = new ScrollView(root);
    scroll->setObjectName(QStringLiteral("pageScrollView"));
    // The scroll view is the screen's height less the status bar and 44 more points; the content
    // size lets a taller picture scroll inside it.
    scroll->setGeometry(0, 0, W, Screen::height() - Screen::statusBarHeight() - 44);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setBounces(true);
    const QRect frame = scaledRect(QRectF(0, 0, kDesignWidth, designHeight));
    scroll->setContentSize(QSizeF(W, frame.height()));
    m_scrollView = scroll;

    auto *image = new ImageView(scroll->contentView());
    image->setObjectName(QStringLiteral("pageImageView"));
    image->setGeometry(frame);
    image->setImageNamed(ImageNames::name(picture));
    image->setUserInteractionEnabled(true);
    m_pictureView = image;
}

TransparentButton *LvYouPicturePage::addButton(const QRectF &designFrame, const QString &objectName, std::function<void()> action)
{
    // Before showPicture there is nothing to lay a button on, so nullptr is returned.
    if (!m_scrollView)
        return nullptr;
    auto *button = new TransparentButton(m_scrollView->contentView());
    button->setObjectName(objectName);
    button->setGeometry(scaledRect(designFrame));
    // The page is the connection's context, so the action is no longer called once the page is
    // destroyed; an empty action makes the tap do nothing.
    connect(button, &TransparentButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

TransparentButton *LvYouPicturePage::addCornerButton(qreal designWidth, qreal designHeight, const QString &objectName,
                                                     std::function<void()> action)
{
    return addButton(QRectF(kDesignWidth - designWidth, m_designHeight - designHeight, designWidth, designHeight), objectName,
                     std::move(action));
}

void LvYouPicturePage::goBack()
{
    // Without a navigation controller nothing happens.
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
