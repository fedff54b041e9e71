/*
 * Paints one picture: a named resource, a pixmap, a picture fetched through ImageCache, or a frame
 * of a playing list. It fits the picture by content mode, with an optional background and rounded
 * clip. m_generation is bumped on each change of picture, so a download that finishes after a
 * newer picture or request is dropped. URL pictures are asked for at the view's pixel size and
 * asked for again when the view grows or the fit changes. Still pictures are drawn through one
 * cached scaled copy.
 */
#include "platform/ImageView.h"

#include "platform/ImageCache.h"
#include "platform/Images.h"
#include "platform/Timer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

ImageView::ImageView(QWidget *parent)
    : QWidget(parent)
{
    // Touches pass to the widget below by default; setUserInteractionEnabled clears this
    // attribute.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

ImageView::ImageView(const QString &imageName, QWidget *parent)
    : ImageView(parent)
{
    setImageNamed(imageName);
}

QPixmap ImageView::image() const
{
    return m_image;
}

void ImageView::setImage(const QPixmap &image)
{
    // Bumping the generation makes any pending URL callback discard its result.
    ++m_generation;
    m_url = QUrl();
    m_urlLoaded = false;
    m_imageName.clear();
    m_image = image;
    // The scaled copy belongs to the old picture; scaledFor would rebuild it by cache key anyway,
    // so this only releases it early.
    m_scaled = QPixmap();
    update();
}

void ImageView::setImageNamed(const QString &name)
{
    setImage(name.isEmpty() ? QPixmap() : Images::named(name));
    // Set after setImage, because setImage clears the name.
    m_imageName = name;
}

QString ImageView::imageName() const
{
    return m_imageName;
}

void ImageView::setImageWithUrl(const QUrl &url, const QString &placeholderName)
{
    // The placeholder goes through setImage, which clears m_url and bumps the generation, so an
    // earlier download cannot overwrite it. An invalid or empty URL then leaves only the
    // placeholder.
    if (placeholderName.isEmpty())
        setImage(QPixmap());
    else
        setImageNamed(placeholderName);
    if (!url.isValid() || url.isEmpty())
        return;
    m_url = url;
    requestUrlImage();
}

namespace {
// Gives ImageCache the aspect rule for decoding at a size; ScaleToFill and Center both decode
// ignoring aspect.
Qt::AspectRatioMode aspectModeFor(ImageView::ContentMode mode)
{
    switch (mode) {
    case ImageView::ContentMode::ScaleAspectFit:
        return Qt::KeepAspectRatio;
    case ImageView::ContentMode::ScaleAspectFill:
        return Qt::KeepAspectRatioByExpanding;
    default:
        return Qt::IgnoreAspectRatio;
    }
}
} // namespace

QSize ImageView::pixelsToDecode() const
{
    // A view not sized yet, or one drawing the picture at its own size, takes it as sent.
    if (!m_decodeAtViewSize || m_mode == ContentMode::Center || !testAttribute(Qt::WA_Resized) || size().isEmpty())
        return QSize();
    // For example, a 100x80 view at pixel ratio 2 asks for 200x160 pixels.
    return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

void ImageView::requestUrlImage()
{
    // The requested size and fit are kept so resizeEvent and setContentMode can tell when to ask
    // again. The generation taken here identifies this request.
    m_requestPixels = pixelsToDecode();
    m_requestMode = aspectModeFor(m_mode);
    const quint64 generation = ++m_generation;
    // The QPointer lets the callback notice a view destroyed before the load finishes.
    QPointer<ImageView> self(this);
    ImageCache::shared().load(m_url, m_requestPixels, m_requestMode, this, [self, generation](const QPixmap &image) {
        // A picture set since then wins over the late download.
        if (!self || self->m_generation != generation || image.isNull())
            return;
        self->m_image = image;
        self->m_imageName.clear();
        self->m_urlLoaded = true;
        self->update();
        emit self->imageLoaded();
    });
}

void ImageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // There is nothing to redo without a URL, or when the picture was asked for at its sent size
    // (empty size).
    if (!m_url.isValid() || m_requestPixels.isEmpty())
        return;
    // Grown past the decoded size: the picture is decoded again (from memory or disk) rather
    // than drawn blurred.
    const QSize needed = pixelsToDecode();
    // Only growth reloads. For example, a request of 200x160 followed by a need for 240x160 asks
    // again; shrinking keeps the larger decode and lets painting scale it down.
    if (!needed.isEmpty() && (needed.width() > m_requestPixels.width() || needed.height() > m_requestPixels.height()))
        requestUrlImage();
}

bool ImageView::decodesAtViewSize() const
{
    return m_decodeAtViewSize;
}

void ImageView::setDecodesAtViewSize(bool on)
{
    // Affects only requests made after this call, not a picture already asked for.
    m_decodeAtViewSize = on;
}

void ImageView::setImageWithUrl(const QString &url, const QString &placeholderName)
{
    const QString trimmed = url.trimmed();
    // Surrounding spaces from server text are dropped; empty text becomes an invalid QUrl, so only
    // the placeholder shows.
    setImageWithUrl(trimmed.isEmpty() ? QUrl() : QUrl(trimmed), placeholderName);
}

QUrl ImageView::imageUrl() const
{
    return m_url;
}

bool ImageView::hasLoadedUrlImage() const
{
    return m_urlLoaded;
}

ImageView::ContentMode ImageView::contentMode() const
{
    return m_mode;
}

void ImageView::setContentMode(ContentMode mode)
{
    // Worked out before m_mode changes: only a URL picture decoded at a size needs a new decode
    // for another fit.
    const bool refit = mode != m_mode && m_url.isValid() && !m_requestPixels.isEmpty();
    m_mode = mode;
    // A picture decoded to fit one way is asked for again for the other.
    if (refit)
        requestUrlImage();
    update();
}

void ImageView::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void ImageView::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

bool ImageView::isUserInteractionEnabled() const
{
    return m_interactive;
}

void ImageView::setUserInteractionEnabled(bool enabled)
{
    m_interactive = enabled;
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void ImageView::setAnimationImageNames(const QStringList &names)
{
    QList<QPixmap> frames;
    for (const QString &name : names)
        frames.append(Images::named(name));
    setAnimationImages(frames);
}

void ImageView::setAnimationImages(const QList<QPixmap> &frames)
{
    m_frames = frames;
    if (isAnimating() && m_frames.isEmpty())
        stopAnimating();
}

void ImageView::setAnimationDuration(double seconds)
{
    // Negative durations count as 0, i.e. a thirtieth of a second per frame.
    m_duration = seconds < 0 ? 0 : seconds;
}

void ImageView::setAnimationRepeatCount(int count)
{
    m_repeatCount = count < 0 ? 0 : count;
}

void ImageView::startAnimating()
{
    if (m_frames.isEmpty())
        return;
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &ImageView::advanceFrame);
    }
    // One round is split evenly: 1.2 s over 12 frames gives 0.1 s per frame. The interval comes
    // from Timer::scaledMilliseconds and is kept at least 1 ms.
    const double perFrame = m_duration > 0 ? m_duration / m_frames.size() : 1.0 / 30.0;
    m_timer->start(std::max(1, Timer::scaledMilliseconds(perFrame)));
    // Starting always restarts at frame 0 of round 0, even while already playing.
    m_frame = 0;
    m_round = 0;
    update();
}

void ImageView::stopAnimating()
{
    if (m_timer)
        m_timer->stop();
    // -1 makes paintEvent show m_image again.
    m_frame = -1;
    update();
}

bool ImageView::isAnimating() const
{
    return m_timer && m_timer->isActive();
}

int ImageView::currentFrameIndex() const
{
    return m_frame;
}

void ImageView::advanceFrame()
{
    if (m_frames.isEmpty()) {
        stopAnimating();
        return;
    }
    ++m_frame;
    // Passing the last frame counts a round. With a repeat count of 2 and 3 frames, the view shows
    // 0,1,2,0,1,2 and stops when the index reaches 3 the second time; a count of 0 loops forever.
    if (m_frame >= m_frames.size()) {
        ++m_round;
        if (m_repeatCount > 0 && m_round >= m_repeatCount) {
            stopAnimating();
            return;
        }
        m_frame = 0;
    }
    update();
}

void ImageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.setClipPath(clip);
    }
    if (m_background.alpha() > 0)
        p.fillRect(rect(), m_background);
    // A frame is used only while m_frame is a valid index into m_frames; otherwise m_image is
    // shown.
    const QPixmap &shown = m_frame >= 0 && m_frame < m_frames.size() ? m_frames.at(m_frame) : m_image;
    if (shown.isNull())
        return;
    // Sizes are in logical units, so a high-DPI pixmap is fitted by its on-screen size.
    const QSizeF source = shown.deviceIndependentSize();
    QRectF target(rect());
    switch (m_mode) {
    case ContentMode::ScaleToFill:
        break;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        QSizeF scaled = source.scaled(size(), m_mode == ContentMode::ScaleAspectFit ? Qt::KeepAspectRatio
                                                                                   : Qt::KeepAspectRatioByExpanding);
        // Centres the fitted size. A 200x100 picture in a 100x100 view becomes 100x50 at y 25 with
        // Fit, or 200x100 at x -50 with Fill, where the clip trims the overhang.
        target = QRectF(QPointF((width() - scaled.width()) / 2.0, (height() - scaled.height()) / 2.0), scaled);
        if (m_mode == ContentMode::ScaleAspectFill)
            p.setClipRect(rect(), Qt::IntersectClip);
        break;
    }
    case ContentMode::Center:
        // Center draws at natural size, so a larger picture spills past the edges and the view's
        // bounds crop it.
        target = QRectF(QPointF((width() - source.width()) / 2.0, (height() - source.height()) / 2.0), source);
        break;
    }
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (target.size() * dpr).toSize();
    if (pixels.isEmpty())
        return;
    // A picture already at the target pixel size is drawn directly, with no copy.
    if (pixels == shown.size() || m_frame >= 0) {
        // Frames change many times a second: scaling them while drawing costs no more.
        p.drawPixmap(target, shown, QRectF(QPointF(0, 0), shown.size()));
        return;
    }
    // A still picture goes through one cached scaled copy, so repeated repaints at one size scale
    // only once.
    const QPixmap &scaled = scaledFor(shown, pixels);
    p.drawPixmap(target, scaled, QRectF(QPointF(0, 0), scaled.size()));
}

const QPixmap &ImageView::scaledFor(const QPixmap &source, const QSize &pixels)
{
    // The copy is rebuilt when the picture (by cacheKey) or the pixel size changes. Aspect is
    // ignored because the target already has the fitted shape.
    if (m_scaledKey != source.cacheKey() || m_scaled.size() != pixels) {
        m_scaled = source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaledKey = source.cacheKey();
        ++m_scaledCopies;
    }
    return m_scaled;
}

void ImageView::mousePressEvent(QMouseEvent *event)
{
    // A press is remembered only when interactive; a tap needs both the press and the release
    // inside the view.
    m_pressed = m_interactive;
    event->accept();
}

void ImageView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool inside = rect().contains(event->position().toPoint());
    if (m_pressed && inside && m_interactive) {
        m_pressed = false;
        emit tapped();
        return;
    }
    m_pressed = false;
}
