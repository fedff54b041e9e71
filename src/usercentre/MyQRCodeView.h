#pragma once

#include "core/BaseView.h"

#include <QString>

class AttributedLabel;
class ImageView;
class QLabel;
class QPushButton;

// The invitation card: the signed-in user's avatar, nickname with the sex icon, invitation code
// and the QR code of the invitation link with the logo in its centre, on a white square, and the
// button that shares the link. A user without an invitation code gets no QR code and a share
// button that does nothing, as there is nothing to invite with.
class MyQRCodeView : public BaseView
{
    Q_OBJECT
public:
    // The card's left margin.
    static constexpr int leftMargin = 16;
    // The share button's height.
    static constexpr int btnHeight = 40;
    // The share button's left margin.
    static constexpr int btnLeftMargin = 33;
    // The points square the QR bitmap is drawn at, before it is fitted to its view.
    static constexpr int kQrBitmapPoints = 360;
    // What is shared beside the link.
    static inline const QString kShareText = QStringLiteral("Quvena,全新的本地化生活服务平台,只要分享就有收益");
    // The shared page's title.
    static inline const QString kShareTitle = QStringLiteral("我在用Quvena手机客户端");

    // Builds the card for a view of `frame` from the signed-in user.
    explicit MyQRCodeView(const QRect &frame, QWidget *parent = nullptr);

    // Opens the share sheet with the link of the invitation code held now, then shares to platform 1 directly.
    void shareAction();

    // The card's distance from the top: the screen width × 160 / 750.
    int topMargin() const { return m_topMargin; }
    // The white card.
    QWidget *card() const { return m_card; }
    // The round avatar.
    ImageView *avatar() const { return m_avatar; }
    // The nickname and the sex icon.
    AttributedLabel *nameLabel() const { return m_nameLabel; }
    // "邀请码:%@".
    QLabel *codeLabel() const { return m_codeLabel; }
    // The QR code of the invitation link.
    ImageView *qrImageView() const { return m_qrImageView; }
    // "扫描上方二维码".
    QLabel *hintLabel() const { return m_hintLabel; }
    // "分享我的邀请码".
    QPushButton *shareBtn() const { return m_shareBtn; }

private:
    int m_topMargin = 0;
    QWidget *m_card = nullptr;
    ImageView *m_avatar = nullptr;
    AttributedLabel *m_nameLabel = nullptr;
    QLabel *m_codeLabel = nullptr;
    ImageView *m_qrImageView = nullptr;
    QLabel *m_hintLabel = nullptr;
    QPushButton *m_shareBtn = nullptr;
};
