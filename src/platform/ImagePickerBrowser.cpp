/*
 * Shows a list of photos one at a time, keeping its own copy of the list and an index that is -1
 * exactly when the list is empty. Buttons step the index, delete the shown photo or finish. Each
 * change of state runs refresh, which redraws only once viewDidLoad has created the labels. Each
 * deletion is reported to the delegate with the removed index. done hands over the remaining list,
 * or dismisses the browser itself when no delegate is alive.
 */
#include "platform/ImagePickerBrowser.h"

#include "platform/ImagePickerBrowserDelegate.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QPushButton>

ImagePickerBrowser::ImagePickerBrowser(const QList<ImagePickerAsset> &photos, int startIndex, QObject *parent)
    : ViewController(parent)
    , m_photos(photos)
    , m_index(photos.isEmpty() ? -1 : qBound(0, startIndex, int(photos.size()) - 1))
{
}

void ImagePickerBrowser::setDelegate(ImagePickerBrowserDelegate *delegate)
{
    m_delegate = delegate;
}

ImagePickerBrowserDelegate *ImagePickerBrowser::delegate() const
{
    return m_delegate.get();
}

QList<ImagePickerAsset> ImagePickerBrowser::photos() const
{
    return m_photos;
}

int ImagePickerBrowser::currentIndex() const
{
    return m_index;
}

void ImagePickerBrowser::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget *root = view();
    root->setStyleSheet(QStringLiteral("background:#000000; color:#ffffff;"));
    const int width = Screen::width();
    const int height = Screen::height();

    m_image = new QLabel(root);
    m_image->setObjectName(QStringLiteral("browserImage"));
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setGeometry(0, 64, width, height - 128);

    m_counter = new QLabel(root);
    m_counter->setObjectName(QStringLiteral("browserIndex"));
    m_counter->setTextFormat(Qt::PlainText);
    m_counter->setAlignment(Qt::AlignCenter);
    m_counter->setGeometry(80, 20, width - 160, 44);

    auto *previous = new QPushButton(QStringLiteral("‹"), root);
    previous->setObjectName(QStringLiteral("browserPrevious"));
    previous->setGeometry(8, height - 56, 44, 44);
    // Stepping past either end is ignored by showPhotoAt, so the browser does not wrap around.
    connect(previous, &QPushButton::clicked, this, [this] { showPhotoAt(m_index - 1); });
    auto *next = new QPushButton(QStringLiteral("›"), root);
    next->setObjectName(QStringLiteral("browserNext"));
    next->setGeometry(60, height - 56, 44, 44);
    connect(next, &QPushButton::clicked, this, [this] { showPhotoAt(m_index + 1); });

    m_delete = new QPushButton(QStringLiteral("删除"), root);
    m_delete->setObjectName(QStringLiteral("browserDelete"));
    m_delete->setGeometry(width - 160, height - 56, 70, 44);
    connect(m_delete, &QPushButton::clicked, this, &ImagePickerBrowser::deleteCurrent);
    auto *doneButton = new QPushButton(QStringLiteral("完成"), root);
    doneButton->setObjectName(QStringLiteral("browserDone"));
    doneButton->setGeometry(width - 80, height - 56, 70, 44);
    connect(doneButton, &QPushButton::clicked, this, &ImagePickerBrowser::done);
    refresh();
}

void ImagePickerBrowser::showPhotoAt(int index)
{
    if (index < 0 || index >= m_photos.size())
        return;
    m_index = index;
    refresh();
}

void ImagePickerBrowser::deleteCurrent()
{
    if (m_index < 0 || m_index >= m_photos.size())
        return;
    const int removed = m_index;
    m_photos.removeAt(removed);
    // The next photo moves into the removed slot, and removing the last one steps back: removing
    // index 2 of three leaves index 1.
    m_index = m_photos.isEmpty() ? -1 : qMin(removed, int(m_photos.size()) - 1);
    refresh();
    // The delegate hears of the deletion after the screen is redrawn, with the index the photo had
    // before it was removed.
    if (ImagePickerBrowserDelegate *d = delegate())
        d->photoBrowserDeleteWithIndex(this, removed);
}

void ImagePickerBrowser::done()
{
    if (ImagePickerBrowserDelegate *d = delegate())
        d->photoBrowserDidDonePhotos(this, m_photos);
    else
        dismissViewController(true);
}

void ImagePickerBrowser::refresh()
{
    // Before viewDidLoad there are no labels, so index changes are kept and shown when the view
    // loads.
    if (!m_image)
        return;
    if (m_index < 0) {
        m_image->clear();
        m_counter->setText(QStringLiteral("0/0"));
        m_delete->setEnabled(false);
        return;
    }
    const QImage image = m_photos.at(m_index).fullScreenImage();
    m_image->setPixmap(QPixmap::fromImage(image).scaled(m_image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The counter is one-based: index 0 of 5 photos reads "1/5".
    m_counter->setText(QStringLiteral("%1/%2").arg(m_index + 1).arg(m_photos.size()));
    m_delete->setEnabled(true);
}
