/*
 * Shows one picture in a scroll view, with the image view at the picture's own size as the zoom
 * view and the fitted scale as both minimum and starting zoom. A new picture, a loaded image or a
 * new view size reruns the layout, and each zoom step recentres it. Taps and long presses come in
 * through gesture recognisers.
 */
#include "platform/ZoomableImageView.h"

#include "platform/ImageView.h"
#include "platform/LongPressGestureRecognizer.h"
#include "platform/TapGestureRecognizer.h"

#include <QResizeEvent>

#include <algorithm>

ZoomableImageView::ZoomableImageView(QWidget *parent)
    : ScrollView(parent)
{
    setObjectName(QStringLiteral("zoomableImageView"));
    viewport()->setAutoFillBackground(true);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::Base, Qt::black);
    viewport()->setPalette(palette);
    m_imageView = new ImageView(contentView());
    m_imageView->setContentMode(ImageView::ContentMode::ScaleToFill);
    // The picture is zoomed into and saved whole: it keeps every pixel sent.
    m_imageView->setDecodesAtViewSize(false);
    connect(m_imageView, &ImageView::imageLoaded, this, [this] { layoutForPicture(); });
    connect(this, &ScrollView::didZoom, this, [this] { recentre(); });

    m_doubleTap = new TapGestureRecognizer(this);
    m_doubleTap->setNumberOfTapsRequired(2);
    connect(m_doubleTap, &GestureRecognizer::triggered, this,
            [this] { zoomAtPoint(m_doubleTap->locationInView(viewport()), true); });
    m_singleTap = new TapGestureRecognizer(this);
    // The single tap fires only after the double-tap recogniser fails, so a double tap never also
    // reports a single tap.
    m_singleTap->requireGestureRecognizerToFail(m_doubleTap);
    connect(m_singleTap, &GestureRecognizer::triggered, this, &ZoomableImageView::singleTapped);
    m_longPress = new LongPressGestureRecognizer(this);
    connect(m_longPress, &GestureRecognizer::triggered, this, [this] {
        // Only a press in the Ended state is reported.
        if (m_longPress->state() == GestureRecognizer::State::Ended)
            emit longPressed();
    });
}

ImageView *ZoomableImageView::imageView() const
{
    return m_imageView;
}

void ZoomableImageView::setImage(const QPixmap &picture)
{
    m_imageView->setImage(picture);
    layoutForPicture();
}

void ZoomableImageView::setImageWithUrl(const QString &url, const QString &placeholderName)
{
    m_imageView->setImageWithUrl(url, placeholderName);
    layoutForPicture();
}

void ZoomableImageView::pictureChanged()
{
    layoutForPicture();
}

qreal ZoomableImageView::fittedScale() const
{
    if (m_pictureSize.isEmpty())
        return 1.0;
    const QSize view = viewportSize();
    // The smaller ratio fits both sides: a 1000x500 picture in a 400x800 view gives min(0.4, 1.6)
    // = 0.4.
    return std::min(qreal(view.width()) / m_pictureSize.width(), qreal(view.height()) / m_pictureSize.height());
}

void ZoomableImageView::layoutForPicture()
{
    const QPixmap picture = m_imageView->image();
    // With no image the viewport size is used, so fittedScale comes out as 1 and a blank page
    // still gets a layout.
    m_pictureSize = picture.isNull() ? viewportSize() : picture.deviceIndependentSize().toSize();
    if (m_pictureSize.isEmpty())
        return;
    // The picture at its own size is the zoom view; the fitted scale shows it whole.
    setZoomView(nullptr);
    m_imageView->resize(m_pictureSize);
    setZoomView(m_imageView);
    const qreal fitted = fittedScale();
    setMinimumZoomScale(fitted);
    // The maximum never falls below the fitted scale, so a 100 px picture in a 400 px view, fitted
    // at 4, is shown at 4 with no zoom range left.
    setMaximumZoomScale(std::max(fitted, kMaximumScale));
    setZoomScale(fitted);
    recentre();
}

void ZoomableImageView::recentre()
{
    // While smaller than the view the picture sits in its middle.
    const QSize view = viewportSize();
    const QSizeF shown = contentSize();
    // Half the spare room goes on each side: a 600 px tall view showing 400 px of picture gets
    // insets of 100 at top and bottom; a taller picture gets 0.
    const qreal top = std::max<qreal>(0, (view.height() - shown.height()) / 2);
    const qreal left = std::max<qreal>(0, (view.width() - shown.width()) / 2);
    setContentInset(QMarginsF(left, top, left, top));
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    const QPointF offset = contentOffset();
    // During a scroll the offset is left to it; otherwise it is clamped into the range the new
    // insets allow.
    if (!isScrolling())
        setContentOffset(QPointF(std::clamp(offset.x(), min.x(), max.x()), std::clamp(offset.y(), min.y(), max.y())));
}

void ZoomableImageView::zoomAtPoint(const QPointF &viewPoint, bool animated)
{
    if (m_imageView->image().isNull())
        return;
    const qreal fitted = fittedScale();
    // The tolerance treats a scale within rounding of the fitted one as not zoomed, so the tap
    // zooms in rather than out.
    if (zoomScale() > fitted + 1e-6) {
        setZoomScale(fitted, animated);
        return;
    }
    // A rectangle around the point, a third of the view at the fitted scale: three times closer, capped by the maximum.
    const QPointF inPicture = (viewPoint + contentOffset()) / zoomScale();
    const QSize view = viewportSize();
    // Example: a 400x800 view at fitted 0.4 gives a rectangle of about 333x667 picture pixels,
    // which fills the view at 1.2, three times 0.4.
    const qreal w = view.width() / (3 * fitted);
    const qreal h = view.height() / (3 * fitted);
    // Only the left and top edges are held at 0; the right and bottom edges are left to
    // zoomToRect.
    zoomToRect(QRectF(std::max<qreal>(0, inPicture.x() - w / 2), std::max<qreal>(0, inPicture.y() - h / 2), w, h), animated);
}

void ZoomableImageView::resizeEvent(QResizeEvent *event)
{
    ScrollView::resizeEvent(event);
    // A new size (the phone turned) shows the picture fitted again.
    if (event->oldSize() != event->size())
        layoutForPicture();
}
