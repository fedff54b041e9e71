#pragma once

#include "model/StoreInfoModel.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class ImageView;
class QLabel;
class QPushButton;

// The store page's header: the store's first picture with the picture count, the name, the
// per-person price, the opening hours, the address (to the store map) with the call button
// beside it, and the pay-at-store row. It tells its page what the user tapped. Until a store is
// given every action does nothing.
class QVStoreDetailView : public QWidget
{
    Q_OBJECT
public:
    // A header as wide as the screen: a 232 × W / 375 picture band over 194 points of text and buttons.
    explicit QVStoreDetailView(QWidget *parent = nullptr);

    // The header's height for the screen width W: 194 + 232 × W / 375.
    static int headerHeight(int width);

    // Holds `storeInfo` and fills the header from it (the texts as sent).
    void setData(const StoreInfoModel &storeInfo);
    // Forgets the store (its actions do nothing again).
    void clearData();
    // The store shown, or nothing.
    const std::optional<StoreInfoModel> &storeInfo() const { return m_storeInfo; }

    // Asks for the store's photo album.
    void imageNumAction();
    // Asks for the store map when both coordinates are present, else shows "位置信息错误".
    void addressAction();
    // Calls the store through the phone's call facility, or shows "该商家暂未提供电话".
    void callTelAction();
    // Asks to pay at the store.
    void youhuiPayAction();

    // The store's first picture.
    ImageView *headerImageView() const { return m_headerImageView; }
    // The store's name.
    QLabel *productNameLabel() const { return m_productNameLabel; }
    // The address.
    QLabel *addressLabel() const { return m_addressLabel; }
    // The address row, which opens the map.
    QPushButton *addressBtn() const { return m_addressBtn; }
    // The call button.
    QPushButton *phoneBtn() const { return m_phoneBtn; }
    // "营业时间: %@".
    QLabel *openTimeLabel() const { return m_openTimeLabel; }
    // "人均¥%@".
    QLabel *perPriceLabel() const { return m_perPriceLabel; }
    // "%ld张" on the picture, which opens the album.
    QPushButton *imageNumBtn() const { return m_imageNumBtn; }
    // The pay-at-store row.
    QPushButton *youhuiPayBtn() const { return m_youhuiPayBtn; }
    // The width the name may take: 269 × W / 375.
    qreal storeNameConstraint() const { return m_storeNameConstraint; }

signals:
    // The picture or its count was tapped: the album of `imageUrls` is wanted.
    void albumAsked(const QStringList &imageUrls);
    // The address of `store`, whose point is known, was tapped: its map is wanted.
    void mapAsked(const StoreInfoModel &store);
    // The pay-at-store row of `store` was tapped.
    void payAtStoreAsked(const StoreInfoModel &store);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<StoreInfoModel> m_storeInfo;
    qreal m_storeNameConstraint = 0;
    ImageView *m_headerImageView = nullptr;
    QLabel *m_productNameLabel = nullptr;
    QLabel *m_addressLabel = nullptr;
    QPushButton *m_addressBtn = nullptr;
    QPushButton *m_phoneBtn = nullptr;
    QLabel *m_openTimeLabel = nullptr;
    QLabel *m_perPriceLabel = nullptr;
    QPushButton *m_imageNumBtn = nullptr;
    QPushButton *m_youhuiPayBtn = nullptr;
};
