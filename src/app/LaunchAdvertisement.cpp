#include "app/LaunchAdvertisement.h"

#include "platform/AppSettings.h"
#include "platform/FirstFrame.h"
#include "platform/ImageNames.h"
#include "platform/Images.h"
#include "platform/Reachability.h"
#include "platform/Screen.h"
#include "platform/Timer.h"
#include "platform/TransferDeadline.h"
#include "platform/Window.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPalette>
#include <QTimer>


namespace {
// The picture stretched to fill the view, once: a label that scales its contents copies the picture
// at its first paint, which would hold up the launch picture's first frame.
QPixmap fitted(const QPixmap &picture, const QSize &size)
{
    if (picture.isNull() || picture.size() == size)
        return picture;
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
} // namespace

LaunchAdvertisement::LaunchAdvertisement(Window *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
}

LaunchAdvertisement::~LaunchAdvertisement()
{
    // Once off the window the view has no parent: it is ours to delete.
    if (m_view && !m_view->parent())
        delete m_view.data();
}

QWidget *LaunchAdvertisement::view() const
{
    return m_view;
}

void LaunchAdvertisement::show()
{
    if (!m_window)
        return;
    auto *lunch = new QWidget;
    lunch->setObjectName(QStringLiteral("lunchView"));
    lunch->setGeometry(0, 0, Screen::width(), Screen::height());
    lunch->setAutoFillBackground(true);
    QPalette palette = lunch->palette();
    palette.setColor(QPalette::Window, Qt::white);
    lunch->setPalette(palette);
    m_view = lunch;
    m_window->addSubview(lunch);

    auto *imageView = new QLabel(lunch);
    imageView->setObjectName(QStringLiteral("lunchImageView"));
    imageView->setGeometry(0, 0, Screen::width(), Screen::height());
    imageView->setPixmap(fitted(Images::named(ImageNames::LaunchPicture), imageView->size()));
    loadAdvertisement(imageView);
    // The network-state backend (a plugin and a system-bus link) loads once the first frame is out;
    // until then the network counts as there, as without a backend.
    FirstFrame::whenPainted(imageView, [] { Reachability::shared().startMonitoring(); });
    imageView->show();
    m_window->bringSubviewToFront(lunch);

    // The advertisement goes after 3 s whatever the download did; it cannot be closed earlier.
    Timer::scheduled(3.0, false, this, [this] { remove(); });
}

void LaunchAdvertisement::loadAdvertisement(QLabel *imageView)
{
    const QUrl url(AppSettings::shared().adUrl());
    if (!url.isValid() || url.isEmpty() || !AppSettings::shared().isAllowedServerUrl(url))
        return;
    if (!imageView)
        return;
    QPointer<QLabel> target = imageView;
    // The request (and the TLS library it loads) waits for the launch picture's first frame.
    FirstFrame::whenPainted(this, [this, target, url] {
        if (target)
            requestAdvertisement(target, url);
    });
}

void LaunchAdvertisement::requestAdvertisement(QLabel *imageView, const QUrl &url)
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // Fetched anew at every launch.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = m_network->get(request);
    TransferDeadline::arm(reply);
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // The picture goes nowhere once its view is gone.
    connect(reply, &QNetworkReply::finished, imageView, [reply, imageView] {
        if (reply->error() != QNetworkReply::NoError)
            return;
        QPixmap picture;
        if (picture.loadFromData(reply->readAll()))
            imageView->setPixmap(fitted(picture, imageView->size()));
    });
}

void LaunchAdvertisement::remove()
{
    Reachability::shared().startMonitoring();
    if (!m_view)
        return;
    m_view->hide();
    m_view->setParent(nullptr);
}
