#pragma once

#include "model/ActivityModel.h"
#include "platform/WeakDelegate.h"
#include "stores/ActivityViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

class AttributedLabel;
class ImageView;
class QLabel;
class QPushButton;
class ScrollView;

// The deal page's content: the deal's picture, the price paid with the struck list price and
// the buy button, the refund promises and the number sold, a rating line, the store's name,
// address and call button, then the deal's body in one of three variants: its description
// picture, a body built from its packages and purchase notes, or its description text. The
// description picture's pixel size comes from its download; until it is there (and when it
// cannot be read) the picture takes no height, and the body is laid out again when it arrives.
class QVActivityView : public QWidget
{
    Q_OBJECT
public:
    // The three bodies a deal can have.
    enum class BodyVariant { Picture, Built, Text };

    // An empty deal view of `frame`, covered until the first fill.
    explicit QVActivityView(const QRect &frame, QWidget *parent = nullptr);

    // The deal shown, or nothing.
    const std::optional<ActivityModel> &activityInfo() const { return m_activityInfo; }
    // Holds the deal to show at the next fill (nothing drops it).
    void setActivityInfo(const std::optional<ActivityModel> &activityInfo) { m_activityInfo = activityInfo; }
    // The page told of the buy button (held weakly).
    void setDelegate(ActivityViewDelegate *delegate) { m_delegate = delegate; }

    // Fills the view from the held deal, priced by the first-order flag `isFirst` ("0": the first-order price).
    void refreshViewWithIsFirst(const QString &isFirst);
    // Passes the buy button's tap to the page (nothing while no deal is held).
    void payAction();
    // Calls the deal's store through the phone's call facility, or shows "该商家暂未提供电话".
    void callTelAction();

    // The body a deal gets: the picture when "hasImage" is "0", else the built one when it has
    // a usage rule, else the text.
    [[nodiscard]] static BodyVariant variantFor(const ActivityModel &activity);
    // The body shown by the last fill.
    BodyVariant bodyVariant() const { return m_variant; }
    // The running height of the built body (its end after a fill of that variant).
    qint32 totalH() const { return m_totalH; }
    // The height of the scrollable content.
    qreal contentViewHeightCons() const { return m_contentViewHeight; }
    // The height given to the description text (or to the built body).
    qreal needKnowLabelHeightCons() const { return m_needKnowHeight; }
    // The height of the description picture: h × W / (w + 40) of its pixel size.
    qreal actiImageHeightCons() const { return m_actiImageHeight; }
    // The description picture's pixel size as downloaded (0 × 0 until then or when it cannot be read).
    QSize descImageSize() const { return m_descImageSize; }
    // The views of the built body now in the content.
    QList<QWidget *> builtBodyViews() const;

    // The deal's picture.
    ImageView *headerImageView() const { return m_headerImageView; }
    // The price paid.
    QLabel *nowPriceLabel() const { return m_nowPriceLabel; }
    // The list price, struck through.
    AttributedLabel *oldPriceLabel() const { return m_oldPriceLabel; }
    // The buy button.
    QPushButton *buyNowBtn() const { return m_buyNowBtn; }
    // The number sold.
    QLabel *hasSoldLabel() const { return m_hasSoldLabel; }
    // The store's name.
    QLabel *storeNameLabel() const { return m_storeNameLabel; }
    // The store's address.
    QLabel *addressLabel() const { return m_addressLabel; }
    // The call button.
    QPushButton *phoneBtn() const { return m_phoneBtn; }
    // The description text.
    QLabel *needKnowLabel() const { return m_needKnowLabel; }
    // The scroll view holding the content.
    ScrollView *scrView() const { return m_scrView; }
    // The cover over the content until the first fill.
    QWidget *coverView() const { return m_coverView; }
    // The description picture.
    ImageView *ActiImage() const { return m_actiImage; }
    // The container of the content, the built body included.
    QWidget *contentView() const { return m_contentView; }
    // The back picture under the page's bar, shown while the bar hides.
    ImageView *backImageView() const { return m_backImageView; }
    // The divider above the description text.
    QWidget *fengeView() const { return m_fengeView; }
    // The place of the line above the store: 393 × W / 375.
    qreal lineTopMargin() const { return m_lineTopMargin; }

signals:
    // The back picture was tapped.
    void backTapped();
    // The body was laid out again (after a fill, or when the description picture's size arrived).
    void bodyLaidOut();

private:
    void buildFixedFields();
    void removeBuiltBody();
    void buildBody(const ActivityModel &activity);
    void requestDescImageSize(const QString &url);
    void applyHeights();
    QLabel *bodyLabel(const QString &text, const QFont &font, const QColor &color, const QRect &frame, bool wraps);
    QWidget *bodyBand(const QColor &color, const QRect &frame);

    std::optional<ActivityModel> m_activityInfo;
    WeakDelegate<ActivityViewDelegate> m_delegate;
    BodyVariant m_variant = BodyVariant::Text;
    qint32 m_totalH = 0;
    qreal m_contentViewHeight = 0;
    qreal m_needKnowHeight = 0;
    qreal m_actiImageHeight = 0;
    qreal m_lineTopMargin = 0;
    qreal m_labelWidth = 0;
    QSize m_descImageSize{0, 0};
    QString m_descImageUrl;
    quint64 m_descGeneration = 0;
    QList<QPointer<QWidget>> m_builtBody;

    ScrollView *m_scrView = nullptr;
    QWidget *m_contentView = nullptr;
    ImageView *m_headerImageView = nullptr;
    QLabel *m_nowPriceLabel = nullptr;
    AttributedLabel *m_oldPriceLabel = nullptr;
    QPushButton *m_buyNowBtn = nullptr;
    QLabel *m_hasSoldLabel = nullptr;
    QLabel *m_scoreLabel = nullptr;
    QWidget *m_lineView = nullptr;
    QLabel *m_storeNameLabel = nullptr;
    QLabel *m_addressLabel = nullptr;
    QPushButton *m_phoneBtn = nullptr;
    QWidget *m_fengeView = nullptr;
    QWidget *m_bodyPanel = nullptr;
    QLabel *m_needKnowLabel = nullptr;
    ImageView *m_actiImage = nullptr;
    QWidget *m_coverView = nullptr;
    ImageView *m_backImageView = nullptr;
};
