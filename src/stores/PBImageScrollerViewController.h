#pragma once

#include "platform/ViewController.h"

#include <QPixmap>
#include <QPointer>

#include <functional>

class ActivityIndicator;
class ImageView;
class ZoomableImageView;

// One zoomable page of the photo browser, reused for one page after another: the picture fitted
// into the page, zoomed by a double tap, with a spinner while it has no picture. What it shows
// and what its taps do come from blocks the browser sets for the page it is given.
class PBImageScrollerViewController : public ViewController
{
    Q_OBJECT
public:
    // Gives the page's picture at once (a null picture when it has none yet).
    using FetchImageBlock = std::function<QPixmap()>;
    // Fills the page's image view (possibly later).
    using ConfigureImageViewBlock = std::function<void(ImageView *imageView)>;
    // Told about a tap or a long press with the picture shown.
    using TouchBlock = std::function<void(const QPixmap &presentedImage)>;

    // A page controller with no page yet.
    explicit PBImageScrollerViewController(QObject *parent = nullptr);

    // A black view holding the zoomable picture and the spinner.
    void loadView() override;

    // The page shown.
    qint64 page() const { return m_page; }
    // Sets the page shown.
    void setPage(qint64 page) { m_page = page; }
    // Sets (or, with an empty block, clears) the block that gives the picture at once.
    void setFetchImageBlock(FetchImageBlock block) { m_fetchImageBlock = std::move(block); }
    // Sets (or clears) the block that fills the image view.
    void setConfigureImageViewBlock(ConfigureImageViewBlock block) { m_configureImageViewBlock = std::move(block); }
    // Sets (or clears) the block told about a single tap.
    void setDidSingleTaped(TouchBlock block) { m_didSingleTaped = std::move(block); }
    // Sets (or clears) the block told about a long press.
    void setDidLongPressed(TouchBlock block) { m_didLongPressed = std::move(block); }

    // Shows the page anew: the old picture goes, the blocks give the new one, and the spinner
    // turns while there is none.
    void reloadPage();

    // The image view that shows and zooms the picture.
    ImageView *imageView();
    // The zoomable picture.
    ZoomableImageView *scrollView();
    // The spinner.
    ActivityIndicator *indicatorView();

private:
    void pictureArrived();

    qint64 m_page = 0;
    FetchImageBlock m_fetchImageBlock;
    ConfigureImageViewBlock m_configureImageViewBlock;
    TouchBlock m_didSingleTaped;
    TouchBlock m_didLongPressed;
    QPointer<ZoomableImageView> m_scrollView;
    QPointer<ActivityIndicator> m_indicatorView;
};
