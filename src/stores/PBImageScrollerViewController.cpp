/*
 * Builds one browser page as a black view holding a zoomable image view and a centred 37-point
 * white spinner, and fills it again through blocks each time it is given a new page. reloadPage
 * clears the old picture, asks the fetch block, then the configure block, and runs the spinner
 * while no picture is shown; pictureArrived stops it when a picture loads later. Taps and long
 * presses are passed on with the picture shown at that moment.
 */
#include "stores/PBImageScrollerViewController.h"

#include "platform/ActivityIndicator.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/ZoomableImageView.h"
#include "stores/PBBlackView.h"

#include <QWidget>

PBImageScrollerViewController::PBImageScrollerViewController(QObject *parent)
    : ViewController(parent)
{
}

void PBImageScrollerViewController::loadView()
{
    // The picture fills the page and the spinner stays in its middle.
    auto *root = new PBBlackView([this](QWidget *page) {
        if (m_scrollView)
            m_scrollView->setGeometry(page->rect());
        if (m_indicatorView)
            m_indicatorView->move((page->width() - m_indicatorView->width()) / 2, (page->height() - m_indicatorView->height()) / 2);
    });
    root->setObjectName(QStringLiteral("pbImageScroller"));
    root->resize(Screen::size());
    setView(root);
    m_scrollView = new ZoomableImageView(root);
    m_scrollView->setGeometry(root->rect());
    m_indicatorView = new ActivityIndicator(root);
    m_indicatorView->setColor(Qt::white);
    m_indicatorView->resize(37, 37);
    m_indicatorView->move((root->width() - 37) / 2, (root->height() - 37) / 2);
    connect(m_scrollView->imageView(), &ImageView::imageLoaded, this, &PBImageScrollerViewController::pictureArrived);
    connect(m_scrollView, &ZoomableImageView::singleTapped, this, [this] {
        if (m_didSingleTaped)
            m_didSingleTaped(imageView()->image());
    });
    connect(m_scrollView, &ZoomableImageView::longPressed, this, [this] {
        if (m_didLongPressed)
            m_didLongPressed(imageView()->image());
    });
}

ZoomableImageView *PBImageScrollerViewController::scrollView()
{
    // view() is called for its effect, so that loadView has built the page before its parts are
    // returned.
    view();
    return m_scrollView;
}

ImageView *PBImageScrollerViewController::imageView()
{
    return scrollView()->imageView();
}

ActivityIndicator *PBImageScrollerViewController::indicatorView()
{
    view();
    return m_indicatorView;
}

void PBImageScrollerViewController::reloadPage()
{
    ZoomableImageView *page = scrollView();
    // A reused page never shows the picture of the page it showed before.
    page->setImage(QPixmap());
    if (m_fetchImageBlock) {
        // A null picture from the fetch block leaves the page empty, for the configure block or a
        // later load to fill.
        const QPixmap picture = m_fetchImageBlock();
        if (!picture.isNull())
            page->setImage(picture);
    }
    if (m_configureImageViewBlock) {
        m_configureImageViewBlock(page->imageView());
        // pictureChanged follows the configure block, since that block may have set the image
        // view's picture directly.
        page->pictureChanged();
    }
    if (page->imageView()->image().isNull())
        m_indicatorView->startAnimating();
    else
        m_indicatorView->stopAnimating();
}

void PBImageScrollerViewController::pictureArrived()
{
    if (!imageView()->image().isNull())
        m_indicatorView->stopAnimating();
}
