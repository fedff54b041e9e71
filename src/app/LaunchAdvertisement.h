#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

class QLabel;
class QNetworkAccessManager;
class QWidget;
class Window;

// The launch advertisement: a full-window view over whatever the launch shows, with the launch
// picture until the advertisement picture (the settings' address, fetched anew at every launch
// once the first frame is out) replaces it. It leaves the window after 3 s and cannot be closed
// earlier. It also starts the network-state monitoring once the first frame is out.
class LaunchAdvertisement : public QObject
{
    Q_OBJECT
public:
    // An advertisement for `window`, not shown yet.
    explicit LaunchAdvertisement(Window *window, QObject *parent = nullptr);
    ~LaunchAdvertisement() override;

    // Lays the advertisement over the window and schedules its removal after 3 s.
    void show();
    // Takes the advertisement off the window (the view is kept).
    void remove();
    // The advertisement's view (nullptr before show(); kept after it left the window).
    QWidget *view() const;

private:
    void loadAdvertisement(QLabel *imageView);
    void requestAdvertisement(QLabel *imageView, const QUrl &url);

    QPointer<Window> m_window;
    QPointer<QWidget> m_view;
    QNetworkAccessManager *m_network = nullptr;
};
