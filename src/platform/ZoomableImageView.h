#pragma once

#include "platform/ScrollView.h"

#include <QPixmap>
#include <QPointF>
#include <QString>

class ImageView;
class LongPressGestureRecognizer;
class TapGestureRecognizer;

// One page of a photo browser: a picture fitted whole into the view, zoomable up to twice its
// size (never below the fitted size, however small the picture) and kept centred while smaller
// than the view. A double tap zooms in around the tapped point (or back to the fitted size); a
// single tap, once the double tap has failed, and a long press, once it ends, are reported.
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
    // Lays the page out again for the picture its image view shows now (one set on the image view
    // directly, such as a placeholder while a download runs).
    void pictureChanged();
    // The scale at which the whole picture fits the view.
    qreal fittedScale() const;
    // What a double tap at `viewPoint` does: back to the fitted size when zoomed, else zooms in around the point.
    void zoomAtPoint(const QPointF &viewPoint, bool animated);

    // The double-tap recogniser of the page.
    TapGestureRecognizer *doubleTapRecognizer() const { return m_doubleTap; }
    // The single-tap recogniser, which waits for the double tap to fail.
    TapGestureRecognizer *singleTapRecognizer() const { return m_singleTap; }
    // The long-press recogniser of the page.
    LongPressGestureRecognizer *longPressRecognizer() const { return m_longPress; }

signals:
    // A single tap on the page (once no second tap followed).
    void singleTapped();
    // A long press on the page ended.
    void longPressed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutForPicture();
    void recentre();

    ImageView *m_imageView = nullptr;
    QSize m_pictureSize;
    TapGestureRecognizer *m_doubleTap = nullptr;
    TapGestureRecognizer *m_singleTap = nullptr;
    LongPressGestureRecognizer *m_longPress = nullptr;
};
