#include "core/QVPublishViewController.h"

#include "platform/Dispatch.h"
#include "platform/ImagePicker.h"
#include "platform/ImagePickerBrowser.h"
#include "platform/ImagePickerCameraAccess.h"
#include "platform/ImagePickerMulti.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace {
constexpr int kStripHeight = 60;
constexpr int kMargin = 10;
} // namespace

QVPublishViewController::QVPublishViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("发表帖子"));
}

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

QScrollArea *QVPublishViewController::scrollView() const
{
    return m_scrollView;
}

int QVPublishViewController::stripContentWidth() const
{
    return m_stripContentWidth;
}

void QVPublishViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const int width = Screen::width();
    auto *content = new QWidget(view());
    content->setObjectName(QStringLiteral("publishContent"));
    content->setGeometry(0, 0, width, 250);
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Qt::white);
    content->setPalette(palette);
    m_contentView = content;

    m_contentTV = new QPlainTextEdit(content);
    m_contentTV->setObjectName(QStringLiteral("publishText"));
    m_contentTV->setPlaceholderText(QStringLiteral("说点什么吧…"));
    m_contentTV->setGeometry(kMargin, kMargin, width - 2 * kMargin, 120);

    m_scrollView = new QScrollArea(content);
    m_scrollView->setObjectName(QStringLiteral("publishStrip"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setGeometry(kMargin, 140, width - 2 * kMargin, kStripHeight);
    m_strip = new QWidget;
    m_strip->resize(m_scrollView->width(), kStripHeight);
    m_scrollView->setWidget(m_strip);
    auto *add = new QPushButton(QStringLiteral("加照片"), m_strip);
    add->setObjectName(QStringLiteral("publishAddPhoto"));
    add->setGeometry(0, 0, 60, 60);
    connect(add, &QPushButton::clicked, this, &QVPublishViewController::multipleSelectionAction);

    m_locationLabel = new QLabel(QStringLiteral("所在位置"), content);
    m_locationLabel->setObjectName(QStringLiteral("publishLocation"));
    m_locationLabel->setGeometry(kMargin, 210, width - 2 * kMargin, 30);
}

void QVPublishViewController::multipleSelectionAction()
{
    auto *picker = new ImagePickerMulti;
    picker->setMaximumNumberOfSelection(kMaxPhotosPerPick);
    picker->setMultipleSelection(true);
    picker->setShowEmptyGroups(true);
    picker->setSelectionFilter([](const ImagePickerAsset &) { return true; });
    picker->setDelegate(this);
    presentViewController(picker, true);
}

void QVPublishViewController::layoutStrip(int step, int side, int contentWidth)
{
    if (!m_strip)
        return;
    // Rebuilt from the list each time, so no thumbnail or stale button lies under another.
    const QList<QWidget *> old = m_strip->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : old)
        child->deleteLater();
    for (int i = 0; i < m_photos.size(); ++i) {
        auto *thumb = new QToolButton(m_strip);
        thumb->setObjectName(QStringLiteral("publishPhoto_%1").arg(i));
        thumb->setProperty("tag", i);
        thumb->setAutoRaise(true);
        thumb->setStyleSheet(QStringLiteral("QToolButton{border:none;padding:0;}"));
        thumb->setIcon(m_photos.at(i).filledPixmap(QSize(side, side)));
        thumb->setIconSize(QSize(side, side));
        thumb->setGeometry(step * i, 0, side, side);
        thumb->show();
        connect(thumb, &QToolButton::clicked, this, [this, i] { showBig(i); });
    }
    auto *add = new QPushButton(QStringLiteral("加照片"), m_strip);
    add->setObjectName(QStringLiteral("publishAddPhoto"));
    add->setGeometry(step * int(m_photos.size()), 0, 60, 60);
    add->show();
    connect(add, &QPushButton::clicked, this, &QVPublishViewController::multipleSelectionAction);
    m_stripContentWidth = contentWidth;
    // What lies inside the strip's own width stays visible even past the scrolled width.
    m_strip->resize(qMax(contentWidth, m_scrollView ? m_scrollView->viewport()->width() : 0), kStripHeight);
}

void QVPublishViewController::photoPickerDidSelectAssets(ImagePickerMulti *, const QList<ImagePickerAsset> &assets)
{
    m_photos.append(assets);
    const int count = int(m_photos.size());
    layoutStrip(65, 60, 65 * count + 65);
    dismissViewController(false);
}

void QVPublishViewController::showBig(int tag)
{
    if (tag < 0 || tag >= m_photos.size())
        return;
    auto *browser = new ImagePickerBrowser(m_photos, tag);
    browser->setDelegate(this);
    presentViewController(browser, true);
}

void QVPublishViewController::photoBrowserDidDonePhotos(ImagePickerBrowser *, const QList<ImagePickerAsset> &photos)
{
    m_photos = photos;
    layoutStrip(55, 50, 55 * int(m_photos.size()));
    dismissViewController(true);
}

void QVPublishViewController::photoPickerTapCameraAction(ImagePickerMulti *)
{
    QPointer<QVPublishViewController> self(this);
    checkCameraAvailability([self](bool allowed) {
        if (!self || !allowed)
            return;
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
        completion(true);
        return;
    case ImagePickerCameraAccess::Status::Denied:
    case ImagePickerCameraAccess::Status::Restricted:
        completion(false);
        return;
    case ImagePickerCameraAccess::Status::NotDetermined:
        break;
    }
    QPointer<QVPublishViewController> self(this);
    access.requestAccess([self, completion = std::move(completion)](bool granted) {
        // The answer comes on a background thread; screens are only touched on the GUI thread.
        Dispatch::mainAsync(nullptr, [self, completion, granted] {
            if (self)
                completion(granted);
        });
    });
}
