/*
 * Builds a 100-point square panel placed in the middle of its parent's size at construction. It
 * shows a looping frame animation above a grey, centred caption. The animation starts and the
 * panel shows itself before the constructor returns.
 */
#include "platform/ImageNames.h"
#include "platform/LoadingPanel.h"

#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/SystemStyle.h"

#include <QLabel>

LoadingPanel::LoadingPanel(QWidget *parent, const QString &caption)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loadingPanel"));
    const int side = 100;
    // Without a parent both sizes equal the side, so the panel sits at 0,0. A 320 × 480 parent
    // places it at (110, 190).
    const int pw = parent ? parent->width() : side;
    const int ph = parent ? parent->height() : side;
    setGeometry((pw - side) / 2, (ph - side) / 2, side, side);

    m_imageView = new ImageView(this);
    m_imageView->setGeometry(10, 0, 80, 80);
    m_imageView->setAnimationImageNames(frameNames());
    m_imageView->setAnimationDuration(2.0);
    // A repeat count of 0 is what gives the endless loop that the header describes.
    m_imageView->setAnimationRepeatCount(0);

    m_caption = new Label(caption, this);
    m_caption->setObjectName(QStringLiteral("loadingCaption"));
    m_caption->setGeometry(0, 80, side, 20);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFont(SystemStyle::font(12));
    m_caption->setStyleSheet(QStringLiteral("color: rgb(165,165,165); background: transparent;"));

    m_imageView->startAnimating();
    show();
}

ImageView *LoadingPanel::imageView() const
{
    return m_imageView;
}

QLabel *LoadingPanel::captionLabel() const
{
    return m_caption;
}

QStringList LoadingPanel::frameNames()
{
    // The six names run 1, 2, 3, 4, 3, 2, so looping goes forward and back without showing frame 1
    // or 4 twice in a row.
    return {ImageNames::name(ImageNames::Loading1), ImageNames::name(ImageNames::Loading2), ImageNames::name(ImageNames::Loading3),
            ImageNames::name(ImageNames::Loading4), ImageNames::name(ImageNames::Loading3), ImageNames::name(ImageNames::Loading2)};
}
