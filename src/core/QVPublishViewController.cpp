/*
 * Builds the post-writing page as a white card with fixed positions, and keeps its photo strip in
 * step with a list of library photos. The strip's add tile opens the multi-photo picker, and the
 * photos picked there are appended to the list. A tap on a thumbnail opens the browser, whose
 * result replaces the list. After either, layoutStrip throws away every thumbnail and the add tile
 * and builds them again from the list, so each thumbnail's tag matches its index in the list. The
 * picker's camera button asks for camera access, then swaps the picker for the camera, whose
 * picture is dropped.
 */
#include "core/QVPublishViewController.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/Dispatch.h"
#include "platform/ImageNames.h"
#include "platform/ImagePicker.h"
#include "platform/ImagePickerBrowser.h"
#include "platform/ImagePickerCameraAccess.h"
#include "platform/ImagePickerMulti.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace {
// The strip's height and the add tile's side are both 60, so the tile fills the strip's height;
// kMargin is the card's inset on each side.
constexpr int kStripHeight = 60;
constexpr int kMargin = 10;
constexpr int kAddSide = 60;

// The strip's "加照片" tile: the drawn tile with its title along the bottom.
class AddPhotoButton : public QPushButton
{
public:
    explicit AddPhotoButton(QWidget *parent)
        : QPushButton(QStringLiteral("加照片"), parent)
    {
        setObjectName(QStringLiteral("publishAddPhoto"));
        setCursor(Qt::PointingHandCursor);
        setFont(Theme::systemFont(11));
    }

protected:
    // Draws the add-photo image stretched over the whole button, then the title centred along the
    // bottom edge and lifted by a twelfth of the height (5 px on the 60 px tile), in place of the
    // usual button look.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), Images::named(ImageNames::AddPhoto));
        painter.setPen(Theme::textGrey());
        painter.setFont(font());
        painter.drawText(rect().adjusted(0, 0, 0, -height() / 12), Qt::AlignHCenter | Qt::AlignBottom, text());
    }
};

// Without setAutoFillBackground the Window colour set here would never be painted.
void fillWith(QWidget *widget, const QColor &color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}
} // namespace

QVPublishViewController::QVPublishViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("发表帖子"));
}

// Returns the list itself, not a copy; changing it does not touch the strip until the next
// layoutStrip.
QList<ImagePickerAsset> &QVPublishViewController::photos()
{
    return m_photos;
}

QPlainTextEdit *QVPublishViewController::contentTV() const
{
    return m_contentTV;
}

QLabel *QVPublishViewController::locationLabel() const
{
    return m_locationLabel;
}

QWidget *QVPublishViewController::contentView() const
{
    return m_contentView;
}

ScrollView *QVPublishViewController::scrollView() const
{
    return m_scrollView;
}

int QVPublishViewController::stripContentWidth() const
{
    return m_stripContentWidth;
}

// Leaves out thumbnails already destroyed, since the QPointers in m_thumbnails turn null once
// deleteLater has run.
QList<ImageView *> QVPublishViewController::thumbnails() const
{
    QList<ImageView *> shown;
    for (const QPointer<ImageView> &thumb : m_thumbnails) {
        if (thumb)
            shown << thumb;
    }
    return shown;
}

QPushButton *QVPublishViewController::addPhotoButton() const
{
    return m_addPhoto;
}

void QVPublishViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    fillWith(view(), Theme::background());
    const int width = Screen::width();
    const int inner = width - 2 * kMargin;

    // A white card: the text, the photo strip, then the location line under a thin rule.
    auto *content = new QWidget(view());
    content->setObjectName(QStringLiteral("publishContent"));
    // The card is 254 px tall: text from y 10 to 130, strip from 140 to 200, a rule at 212, then
    // the 16 px pin and the location label from 213 to 253.
    content->setGeometry(0, 0, width, 254);
    fillWith(content, Qt::white);
    m_contentView = content;

    m_contentTV = new QPlainTextEdit(content);
    m_contentTV->setObjectName(QStringLiteral("publishText"));
    m_contentTV->setPlaceholderText(QStringLiteral("说点什么吧…"));
    m_contentTV->setFrameShape(QFrame::NoFrame);
    m_contentTV->setFont(Theme::systemFont(15));
    m_contentTV->setGeometry(kMargin, kMargin, inner, 120);
    QPalette text = m_contentTV->palette();
    text.setColor(QPalette::Base, Qt::white);
    text.setColor(QPalette::Text, Theme::textDark());
    text.setColor(QPalette::PlaceholderText, Theme::placeholder());
    m_contentTV->setPalette(text);

    m_scrollView = new ScrollView(content);
    m_scrollView->setObjectName(QStringLiteral("publishStrip"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setGeometry(kMargin, 140, inner, kStripHeight);
    m_scrollView->setAlwaysBounceHorizontal(true);
    fillWith(m_scrollView->viewport(), Qt::white);
    // This first add tile stands alone; layoutStrip replaces it with a new one the first time
    // photos arrive.
    m_addPhoto = makeAddPhotoButton(m_scrollView->contentView());
    m_addPhoto->setGeometry(0, 0, kAddSide, kAddSide);
    m_scrollView->setContentSize(QSizeF(kAddSide, kStripHeight));

    QWidget *rule = ControlUtil::lineView1pxWithFrame(QRect(kMargin, 212, inner, 1), content);
    rule->setObjectName(QStringLiteral("publishLocationRule"));
    auto *pin = new ImageView(ImageNames::name(ImageNames::Location), content);
    pin->setObjectName(QStringLiteral("publishLocationPin"));
    pin->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    pin->setGeometry(kMargin, 225, 16, 16);
    m_locationLabel = new Label(QStringLiteral("所在位置"), content);
    m_locationLabel->setObjectName(QStringLiteral("publishLocation"));
    m_locationLabel->setFont(Theme::systemFont(14));
    QPalette location = m_locationLabel->palette();
    location.setColor(QPalette::WindowText, Theme::textGrey());
    m_locationLabel->setPalette(location);
    // The label starts 22 px right of the margin, leaving 6 px between the 16 px pin and the text.
    m_locationLabel->setGeometry(kMargin + 22, 213, inner - 22, 40);
}

QPushButton *QVPublishViewController::makeAddPhotoButton(QWidget *parent)
{
    auto *add = new AddPhotoButton(parent);
    // Every add tile, the first and each rebuilt one, is made here, so all of them open the
    // picker.
    connect(add, &QPushButton::clicked, this, &QVPublishViewController::multipleSelectionAction);
    return add;
}

void QVPublishViewController::multipleSelectionAction()
{
    auto *picker = new ImagePickerMulti;
    // The cap holds per opening only; photoPickerDidSelectAssets appends, so repeated picks can
    // take the list past 15 photos.
    picker->setMaximumNumberOfSelection(kMaxPhotosPerPick);
    picker->setMultipleSelection(true);
    picker->setShowEmptyGroups(true);
    // The filter accepts every asset, so nothing in the library is held back from selection.
    picker->setSelectionFilter([](const ImagePickerAsset &) { return true; });
    picker->setDelegate(this);
    presentViewController(picker, true);
}

// step is the x distance between tiles, side is a thumbnail's square size, and contentWidth is the
// scroll width the caller asks for.
void QVPublishViewController::layoutStrip(int step, int side, int contentWidth)
{
    if (!m_scrollView)
        return;
    QWidget *strip = m_scrollView->contentView();
    // Rebuilt from the list each time, so no thumbnail or stale button lies under another.
    for (const QPointer<ImageView> &thumb : std::as_const(m_thumbnails)) {
        if (thumb) {
            // Hidden at once because deleteLater only frees the widget when control returns to the
            // event loop; until then it would still show under the new tiles.
            thumb->hide();
            thumb->deleteLater();
        }
    }
    m_thumbnails.clear();
    if (m_addPhoto) {
        m_addPhoto->hide();
        m_addPhoto->deleteLater();
    }
    for (int i = 0; i < m_photos.size(); ++i) {
        auto *thumb = new ImageView(strip);
        thumb->setObjectName(QStringLiteral("publishPhoto_%1").arg(i));
        thumb->setProperty("tag", i);
        thumb->setContentMode(ImageView::ContentMode::ScaleAspectFill);
        thumb->setImage(QPixmap::fromImage(m_photos.at(i).fullScreenImage()));
        thumb->setUserInteractionEnabled(true);
        thumb->setGeometry(step * i, 0, side, side);
        thumb->show();
        // The index is captured by value, so each thumbnail opens the browser on the photo it
        // showed at layout time.
        connect(thumb, &ImageView::tapped, this, [this, i] { showBig(i); });
        m_thumbnails.append(thumb);
    }
    m_addPhoto = makeAddPhotoButton(strip);
    // The add tile follows the last thumbnail, at step times the photo count; with no photos it
    // sits at x 0.
    m_addPhoto->setGeometry(step * int(m_photos.size()), 0, kAddSide, kAddSide);
    m_addPhoto->show();
    m_stripContentWidth = contentWidth;
    // The add button stays reachable even where it reaches past the width the page sets.
    const int reach = std::max(contentWidth, m_addPhoto->geometry().right() + 1);
    m_scrollView->setContentSize(QSizeF(reach, kStripHeight));
}

void QVPublishViewController::photoPickerDidSelectAssets(ImagePickerMulti *, const QList<ImagePickerAsset> &assets)
{
    // New picks are appended, not merged, so a photo picked in two openings appears twice.
    m_photos.append(assets);
    const int count = int(m_photos.size());
    // Picker layout: 60 px thumbnails every 65 px, with one extra step of width left for the add
    // tile.
    layoutStrip(65, 60, 65 * count + 65);
    dismissViewController(false);
}

void QVPublishViewController::showBig(int tag)
{
    // Tags outside the list open nothing.
    if (tag < 0 || tag >= m_photos.size())
        return;
    auto *browser = new ImagePickerBrowser(m_photos, tag);
    browser->setDelegate(this);
    presentViewController(browser, true);
}

void QVPublishViewController::photoBrowserDidDonePhotos(ImagePickerBrowser *, const QList<ImagePickerAsset> &photos)
{
    // The browser's list replaces the whole set, so photos removed there are dropped here.
    m_photos = photos;
    // Browser layout uses smaller tiles, 50 px every 55 px, and a width that leaves out the add
    // tile; layoutStrip widens the strip to reach it.
    layoutStrip(55, 50, 55 * int(m_photos.size()));
    dismissViewController(true);
}

void QVPublishViewController::photoPickerTapCameraAction(ImagePickerMulti *)
{
    // The page may be gone by the time access is answered or the picker is dismissed, so each
    // stage checks the guarded pointer before using it.
    QPointer<QVPublishViewController> self(this);
    checkCameraAvailability([self](bool allowed) {
        // Denied or restricted access leaves the picker open and does nothing more.
        if (!self || !allowed)
            return;
        // The camera is presented only from the dismissal's completion, once the picker has been
        // removed.
        self->dismissViewController(false, [self] {
            if (!self)
                return;
            auto *camera = new ImagePicker;
            camera->setSourceType(ImagePicker::SourceType::Camera);
            camera->setAllowsEditing(false);
            camera->setCameraFlashMode(ImagePicker::FlashMode::Auto);
            camera->setDelegate(self.data());
            self->presentViewController(camera, true);
        });
    });
}

void QVPublishViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker *, const QVariantMap &)
{
    // The post keeps only library photos; a camera picture is not added.
    dismissViewController(true);
}

void QVPublishViewController::imagePickerControllerDidCancel(ImagePicker *)
{
    dismissViewController(true);
}

void QVPublishViewController::checkCameraAvailability(std::function<void(bool)> completion)
{
    ImagePickerCameraAccess &access = ImagePickerCameraAccess::shared();
    switch (access.status()) {
    case ImagePickerCameraAccess::Status::Authorized:
        // Known answers run the completion synchronously, before this method returns; only
        // NotDetermined waits for the user.
        completion(true);
        return;
    case ImagePickerCameraAccess::Status::Denied:
    case ImagePickerCameraAccess::Status::Restricted:
        completion(false);
        return;
    case ImagePickerCameraAccess::Status::NotDetermined:
        break;
    }
    // An answer that arrives after the page is destroyed is dropped and the completion never runs.
    QPointer<QVPublishViewController> self(this);
    access.requestAccess([self, completion = std::move(completion)](bool granted) {
        // The answer comes on a background thread; screens are only touched on the GUI thread.
        Dispatch::mainAsync(nullptr, [self, completion, granted] {
            if (self)
                completion(granted);
        });
    });
}
