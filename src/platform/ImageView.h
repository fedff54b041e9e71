#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QTimer;

// A picture on screen: a named resource, a picture downloaded by URL (with a placeholder until
// it arrives), or a list of frames played over a duration. Like the phone's image view it lets
// touches through unless user interaction is turned on; then a tap emits tapped().
class ImageView : public QWidget
{
    Q_OBJECT
public:
    // How the picture fills the view.
    enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

    // An empty image view.
    explicit ImageView(QWidget *parent = nullptr);
    // An image view showing the named picture.
    explicit ImageView(const QString &imageName, QWidget *parent = nullptr);

    // The picture shown (null when none).
    QPixmap image() const;
    // Shows a picture (a null picture shows nothing); stops waiting for a download.
    void setImage(const QPixmap &image);
    // Shows the named resource picture (the drawn placeholder when it does not exist).
    void setImageNamed(const QString &name);
    // The resource name last shown with setImageNamed() ("" otherwise).
    QString imageName() const;

    // Shows the named placeholder, then the picture of `url` once it is cached or downloaded.
    void setImageWithUrl(const QUrl &url, const QString &placeholderName = QString());
    // The same with the URL as text (as the server sends it); an empty or bad URL keeps the placeholder.
    void setImageWithUrl(const QString &url, const QString &placeholderName = QString());
    // Whether a picture by URL is decoded at the size the view draws it (on by default, so a
    // row holds a thumbnail's pixels, not the picture's as sent; a view that zooms into its
    // picture or hands it on turns it off). A view grown past that size asks for it anew.
    bool decodesAtViewSize() const;
    // Turns decoding at the view's size on or off (for pictures asked for afterwards).
    void setDecodesAtViewSize(bool on);
    // The URL whose picture is shown or awaited (empty when none).
    QUrl imageUrl() const;
    // Whether the picture of the URL has arrived.
    bool hasLoadedUrlImage() const;

    // How the picture fills the view.
    ContentMode contentMode() const;
    // Changes how the picture fills the view.
    void setContentMode(ContentMode mode);
    // Rounds the corners (a half of the side makes a circle).
    void setCornerRadius(qreal radius);
    // Fills the view with a colour under the picture (transparent by default).
    void setBackgroundColor(const QColor &color);
    // Whether the view takes taps.
    bool isUserInteractionEnabled() const;
    // Lets the view take taps (they reach the widget below otherwise).
    void setUserInteractionEnabled(bool enabled);

    // The frames to play, by resource name.
    void setAnimationImageNames(const QStringList &names);
    // The frames to play.
    void setAnimationImages(const QList<QPixmap> &frames);
    // Seconds one round of the frames takes (a thirtieth of a second per frame when 0).
    void setAnimationDuration(double seconds);
    // How many rounds are played (0: without end).
    void setAnimationRepeatCount(int count);
    // Starts playing the frames.
    void startAnimating();
    // Stops playing and shows the picture again.
    void stopAnimating();
    // Whether the frames are playing.
    bool isAnimating() const;
    // Index of the frame shown while playing (-1 when not playing).
    int currentFrameIndex() const;
    // How many scaled copies of the picture were made so far (one per picture and size shown;
    // for tests and benchmarks).
    int scaledCopyCount() const { return m_scaledCopies; }

signals:
    // The view was tapped (only with user interaction on).
    void tapped();
    // The picture of the URL arrived and is shown.
    void imageLoaded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void advanceFrame();
    void requestUrlImage();
    QSize pixelsToDecode() const;
    const QPixmap &scaledFor(const QPixmap &source, const QSize &pixels);

    QPixmap m_image;
    QString m_imageName;
    QUrl m_url;
    bool m_urlLoaded = false;
    quint64 m_generation = 0;
    bool m_decodeAtViewSize = true;
    // The size and fit the URL's picture was last asked for (empty: as sent).
    QSize m_requestPixels;
    Qt::AspectRatioMode m_requestMode = Qt::IgnoreAspectRatio;
    ContentMode m_mode = ContentMode::ScaleToFill;
    qreal m_radius = 0;
    QColor m_background = Qt::transparent;
    bool m_interactive = false;
    bool m_pressed = false;

    QList<QPixmap> m_frames;
    double m_duration = 0;
    int m_repeatCount = 0;
    int m_frame = -1;
    int m_round = 0;
    QTimer *m_timer = nullptr;

    // The picture scaled to the size it was last drawn at, so a repaint only copies pixels.
    QPixmap m_scaled;
    qint64 m_scaledKey = 0;
    int m_scaledCopies = 0;
};
