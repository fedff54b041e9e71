#pragma once

#include "core/BaseViewController.h"

#include <QPointer>

class ImageView;
class QLabel;
class QPushButton;

// The older invitation-code scene, which no screen opens: a card with places for the avatar,
// the nickname, the invitation id and the QR code, which no code fills, under its own back and
// share buttons (the share does nothing).
class KWMyQRCodeViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The scene.
    explicit KWMyQRCodeViewController(QObject *parent = nullptr);

    // Hides the navigation bar (the scene draws its own back button) and lays the card out.
    void viewDidLoad() override;

    // The back button's action: pops the screen, animated.
    void backAction();
    // The share button's action: nothing.
    void shareAction();

    // The avatar's place.
    ImageView *headerImageView() const;
    // The nickname's place.
    QLabel *nickNameLabel() const;
    // The invitation id's place.
    QLabel *inviteIdLabel() const;
    // The QR code's place.
    ImageView *QRImageView() const;

private:
    QPointer<ImageView> m_headerImageView;
    QPointer<QLabel> m_nickNameLabel;
    QPointer<QLabel> m_inviteIdLabel;
    QPointer<ImageView> m_QRImageView;
};
