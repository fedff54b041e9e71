#include "stores/PBImageScrollerViewController.h"

#include "platform/ActivityIndicator.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/ZoomableImageView.h"

#include <QPalette>
#include <QResizeEvent>
#include <QWidget>

namespace {

// The page's view: it keeps the picture filling it and the spinner in its middle.
class PageRoot : public QWidget
{
public:
    explicit PageRoot(PBImageScrollerViewController *page)
        : m_page(page)
    {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::black);
        setPalette(palette);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (!m_page)
            return;
        m_page->scrollView()->setGeometry(rect());
        ActivityIndicator *spinner = m_page->indicatorView();
        spinner->move((width() - spinner->width()) / 2, (height() - spinner->height()) / 2);
    }

private:
    QPointer<PBImageScrollerViewController> m_page;
};

} // namespace

PBImageScrollerViewController::PBImageScrollerViewController(QObject *parent)
    : ViewController(parent)
{
}

void PBImageScrollerViewController::loadView()
{
    auto *root = new PageRoot(this);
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
        const QPixmap picture = m_fetchImageBlock();
        if (!picture.isNull())
            page->setImage(picture);
    }
    if (m_configureImageViewBlock) {
        m_configureImageViewBlock(page->imageView());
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
