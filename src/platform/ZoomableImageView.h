#pragma once

#include "platform/ScrollView.h"

#include <QPixmap>
#include <QPointF>
#include <QString>

class ImageView;

// One page of a photo browser: a picture fitted whole into the view, zoomable up to twice its
// size and kept centred while smaller than the view. A double tap zooms in around the tapped
// point (or back to the fitted size); a single tap, once no second tap followed, is reported.
class ZoomableImageView : public ScrollView
{
    Q_OBJECT
public:
    // The largest zoom scale of a picture.
    static constexpr qreal kMaximumScale = 2.0;

    // An empty page.
    explicit ZoomableImageView(QWidget *parent = nullptr);

    // The image view that zooms.
    ImageView *imageView() const;
    // Shows `picture` at its fitted size.
    void setImage(const QPixmap &picture);
    // Shows the named placeholder, then the picture of `url` (through the image cache) once it arrives.
    void setImageWithUrl(const QString &url, const QString &placeholderName);
    // The scale at which the whole picture fits the view.
    qreal fittedScale() const;
    // What a double tap at `viewPoint` does: back to the fitted size when zoomed, else zooms in around the point.
    void zoomAtPoint(const QPointF &viewPoint, bool animated);

signals:
    // A single tap on the page (after the time a second tap would have needed).
    void singleTapped();

protected:
    void tapped(const QPointF &viewportPos) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutForPicture();
    void recentre();

    ImageView *m_imageView = nullptr;
    QSize m_pictureSize;
    quint64 m_tapGeneration = 0;
    bool m_tapPending = false;
    QPointF m_pendingTap;
};
