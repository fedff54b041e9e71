/*
 * Lays out the deal page inside a scroll view. buildFixedFields makes once the header picture,
 * price panel, rating panel, store panel and body area, scaled from a 375-point design to the
 * screen width, plus a white cover that hides all of it until a deal is set.
 * refreshViewWithIsFirst fills the fixed labels from the deal, chooses one of three body variants
 * and ends in applyHeights, which sizes the content view, the body panel and the scroll content
 * for that variant. The built variant makes widgets kept in m_builtBody and removed at the next
 * fill; the picture variant downloads the description image to learn its size, with a generation
 * counter dropping answers to older requests. The buy and phone buttons act only while a deal is
 * set.
 */
#include "stores/QVActivityView.h"

#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "model/DealPackage.h"
#include "platform/AttributedLabel.h"
#include "platform/Hud.h"
#include "platform/ImageCache.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/Telephone.h"
#include "stores/KWActivityDetailView.h"
#include "stores/KWActivityTitleView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Where the description text and picture begin on a 375-point screen, and what the text adds below itself.
constexpr int kBodyTop = 513;
constexpr int kTextBottomMargin = 20;
// The built body starts at 510 × W / 375.
constexpr double kBuiltTop = 510.0;

// The objects of a list as received: anything that is not a list counts as empty, and an
// element that is not an object is left out.
QList<QJsonObject> objectsOf(const QJsonValue &list)
{
    // A non-array value gives an empty list rather than an error, so callers can loop without
    // checks.
    QList<QJsonObject> objects;
    if (!list.isArray())
        return objects;
    for (const QJsonValue &element : list.toArray()) {
        if (element.isObject())
            objects.append(element.toObject());
    }
    return objects;
}

// The largest font of at most `points` in which `text` fits `width` on one line.
QFont fittedFont(const QString &text, qreal points, int width)
{
    QFont font = Theme::systemFont(points);
    // Tries points, points − 1 and so on down to 9, stopping at the first size that fits; if none
    // fits, the 9-point font is returned. When points is 8 or less the loop never runs and the
    // font keeps points.
    for (qreal size = points; size > 8; size -= 1) {
        font = Theme::systemFont(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}

// A child panel painted plain white from its own palette.
QWidget *whitePanel(const QRect &frame, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setGeometry(frame);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

} // namespace

QVActivityView::QVActivityView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activityView"));
    setGeometry(frame);
    buildFixedFields();
}

void QVActivityView::buildFixedFields()
{
    const int W = Screen::width();
    // Header height: 232 at W = 375, int(232 × 414 / 375) = 256 at W = 414.
    const int P = int(232.0 * W / 375);
    // The store line's top: 393 at W = 375.
    m_lineTopMargin = 393.0 * W / 375;
    m_labelWidth = 206.0 * W / 375;

    m_scrView = new ScrollView(this);
    m_scrView->setObjectName(QStringLiteral("scrView"));
    m_scrView->setGeometry(rect());
    m_scrView->setAlwaysBounceVertical(true);
    m_contentView = new QWidget(m_scrView->contentView());
    m_contentView->setObjectName(QStringLiteral("contentView"));
    // Inside the scroll view the widgets would fill from its base colour; the panels fill from their own.
    m_contentView->setBackgroundRole(QPalette::Window);
    m_contentView->setGeometry(0, 0, W, height());
    m_contentView->setAutoFillBackground(true);
    QPalette grey = m_contentView->palette();
    grey.setColor(QPalette::Window, Theme::background());
    m_contentView->setPalette(grey);

    m_headerImageView = new ImageView(m_contentView);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setGeometry(0, 0, W, P);
    m_headerImageView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_headerImageView->setImageNamed(ImageNames::name(ImageNames::WidePlaceholder));

    // The price line and the promises.
    QWidget *pricePanel = whitePanel(QRect(0, P, W, 104), m_contentView);
    m_nowPriceLabel = ControlUtil::lableView(QString(), Qt::transparent, Theme::highlight(), Theme::systemFont(26),
                                             QRect(12, 12, int(m_labelWidth * 0.45), 40), Qt::AlignLeft | Qt::AlignVCenter, pricePanel);
    m_nowPriceLabel->setObjectName(QStringLiteral("nowPriceLabel"));
    m_oldPriceLabel = new AttributedLabel(pricePanel);
    m_oldPriceLabel->setObjectName(QStringLiteral("oldPriceLabel"));
    m_oldPriceLabel->setTextColor(Theme::textGrey());
    // A first place after 45% of the label width; refreshViewWithIsFirst moves it right after the
    // measured price.
    m_oldPriceLabel->setGeometry(12 + int(m_labelWidth * 0.45) + 6, 22, int(m_labelWidth * 0.55) - 6, 24);
    m_buyNowBtn = new QPushButton(QStringLiteral("立即购买"), pricePanel);
    m_buyNowBtn->setObjectName(QStringLiteral("buyNowBtn"));
    m_buyNowBtn->setGeometry(W - 112, 14, 100, 36);
    m_buyNowBtn->setFont(Theme::systemFont(16));
    m_buyNowBtn->setFocusPolicy(Qt::NoFocus);
    Theme::styleFilledButton(m_buyNowBtn, Theme::brightOrange(), 4);
    connect(m_buyNowBtn, &QPushButton::clicked, this, &QVActivityView::payAction);
    (void)ControlUtil::lineView1pxWithFrame(QRect(0, 64, W, 1), pricePanel);
    // The promises and the rating line show what the page was designed with; no answer fills them.
    int x = 12;
    // Each promise is a mark and a label, the next one starting 86 points further right.
    for (const QString &promise : {QStringLiteral("随时退"), QStringLiteral("过期退")}) {
        auto *mark = new ImageView(ImageNames::name(ImageNames::DealGrantee), pricePanel);
        mark->setGeometry(x, 77, 15, 15);
        QLabel *label = ControlUtil::lableView(promise, Qt::transparent, Theme::textMid(), Theme::systemFont(13),
                                               QRect(x + 19, 64, 60, 40), Qt::AlignLeft | Qt::AlignVCenter, pricePanel);
        label->setObjectName(QStringLiteral("granteeLabel"));
        x += 86;
    }
    m_hasSoldLabel = ControlUtil::lableView(QString(), Qt::transparent, Theme::textGrey(), Theme::systemFont(13),
                                            QRect(W - 132, 64, 120, 40), Qt::AlignRight | Qt::AlignVCenter, pricePanel);
    m_hasSoldLabel->setObjectName(QStringLiteral("hasSoldLabel"));

    // The rating panel fills the gap from 10 below the price panel to the store line: 393 − 232 −
    // 114 = 47 high at W = 375.
    QWidget *ratingPanel = whitePanel(QRect(0, P + 114, W, int(m_lineTopMargin) - P - 114), m_contentView);
    // Four filled stars and one empty, spaced 19 points apart and centred in the panel.
    for (int i = 0; i < 5; ++i) {
        auto *star = new ImageView(ImageNames::name(i < 4 ? ImageNames::StarFilled : ImageNames::StarEmpty), ratingPanel);
        star->setGeometry(12 + i * 19, (ratingPanel->height() - 15) / 2, 15, 15);
    }
    m_scoreLabel = ControlUtil::lableView(QStringLiteral("4.5分"), Qt::transparent, Theme::brightOrange(), Theme::systemFont(13),
                                          QRect(12 + 5 * 19 + 4, 0, 60, ratingPanel->height()), Qt::AlignLeft | Qt::AlignVCenter,
                                          ratingPanel);
    m_scoreLabel->setObjectName(QStringLiteral("scoreLabel"));

    // The store.
    const int lineTop = int(m_lineTopMargin);
    // The store panel is 90 high, starting at the scaled store line.
    QWidget *storePanel = whitePanel(QRect(0, lineTop, W, 90), m_contentView);
    m_lineView = ControlUtil::lineView1pxWithFrame(QRect(0, 0, W, 1), storePanel);
    m_storeNameLabel = ControlUtil::lableView(QString(), Qt::transparent, Theme::textDark(), Theme::boldSystemFont(16),
                                              QRect(12, 12, W - 90, 26), Qt::AlignLeft | Qt::AlignVCenter, storePanel);
    m_storeNameLabel->setObjectName(QStringLiteral("storeNameLabel"));
    m_addressLabel = ControlUtil::lableView(QString(), Qt::transparent, Theme::textGrey(), Theme::systemFont(13),
                                            QRect(12, 40, W - 90, 40), Qt::AlignLeft | Qt::AlignTop, storePanel);
    m_addressLabel->setObjectName(QStringLiteral("addressLabel"));
    m_addressLabel->setWordWrap(true);
    (void)ControlUtil::lineView1pxWithFrame(QRect(W - 70, 25, 1, 40), storePanel);
    m_phoneBtn = new QPushButton(storePanel);
    m_phoneBtn->setObjectName(QStringLiteral("phoneBtn"));
    // The phone button takes the rightmost 69 points, right of the vertical divider.
    m_phoneBtn->setGeometry(W - 69, 15, 69, 60);
    m_phoneBtn->setFlat(true);
    m_phoneBtn->setFocusPolicy(Qt::NoFocus);
    Theme::styleFlatButton(m_phoneBtn);
    m_phoneBtn->setIcon(Images::named(ImageNames::StorePhone));
    m_phoneBtn->setIconSize(QSize(24, 24));
    connect(m_phoneBtn, &QPushButton::clicked, this, &QVActivityView::callTelAction);

    // The body: a white panel under whichever variant is shown.
    m_fengeView = ControlUtil::lineWithFrame(QRect(0, lineTop + 90, W, kBodyTop - 10 - lineTop - 90), m_contentView);
    m_fengeView->setObjectName(QStringLiteral("fengeView"));
    // Starts 10 points above the body; applyHeights gives it its height.
    m_bodyPanel = whitePanel(QRect(0, kBodyTop - 10, W, 10), m_contentView);
    m_needKnowLabel = ControlUtil::lableView(QString(), Qt::transparent, Theme::textMid(), Theme::systemFont(14),
                                             QRect(18, kBodyTop, W - 36, 0), Qt::AlignLeft | Qt::AlignTop, m_contentView);
    m_needKnowLabel->setObjectName(QStringLiteral("needKnowLabel"));
    m_needKnowLabel->setWordWrap(true);
    // The text and picture bodies stay hidden until refreshViewWithIsFirst picks their variant.
    m_needKnowLabel->hide();
    m_actiImage = new ImageView(m_contentView);
    m_actiImage->setObjectName(QStringLiteral("ActiImage"));
    m_actiImage->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_actiImage->hide();

    // Made after the other content children, so it sits on top of them all until the first fill
    // hides it.
    m_coverView = whitePanel(QRect(0, 0, W, height()), m_contentView);
    m_coverView->setObjectName(QStringLiteral("coverView"));

    // A child of the view itself, not of the scroll content, so it stays in place while the
    // content scrolls.
    m_backImageView = new ImageView(ImageNames::name(ImageNames::BackButton), this);
    m_backImageView->setObjectName(QStringLiteral("backImageView"));
    m_backImageView->setGeometry(5, 26, 23, 23);
    m_backImageView->setUserInteractionEnabled(true);
    connect(m_backImageView, &ImageView::tapped, this, &QVActivityView::backTapped);

    // Until a deal is set, the scroll content is exactly the view's height.
    m_scrView->setContentSize(QSizeF(W, height()));
}

// A "0" image flag chooses the picture body whatever the rules hold; otherwise at least one rule
// object chooses the built body. Example: flag "1" and an empty rule list give Text.
QVActivityView::BodyVariant QVActivityView::variantFor(const ActivityModel &activity)
{
    if (activity.hasImage() == QLatin1String("0"))
        return BodyVariant::Picture;
    if (!objectsOf(activity.ruleList()).isEmpty())
        return BodyVariant::Built;
    return BodyVariant::Text;
}

// Entries whose widgets were already destroyed are skipped.
QList<QWidget *> QVActivityView::builtBodyViews() const
{
    QList<QWidget *> views;
    for (const QPointer<QWidget> &view : m_builtBody) {
        if (view)
            views.append(view);
    }
    return views;
}

void QVActivityView::refreshViewWithIsFirst(const QString &isFirst)
{
    // Every variant's parts are hidden first so only the chosen one shows after the switch.
    m_coverView->hide();
    m_actiImage->hide();
    m_needKnowLabel->hide();
    // Whatever the variant, the body of an earlier fill goes.
    removeBuiltBody();
    if (!m_activityInfo) {
        // No deal: nothing of an earlier one stays in view.
        m_coverView->show();
        m_coverView->raise();
        return;
    }
    const ActivityModel &activity = *m_activityInfo;
    const int W = Screen::width();

    // Stored for applyHeights and for the image-size callback that arrives later.
    m_variant = variantFor(activity);
    switch (m_variant) {
    case BodyVariant::Picture:
        m_actiImage->show();
        m_fengeView->hide();
        m_actiImage->setImageWithUrl(activity.descImage(), ImageNames::name(ImageNames::WidePlaceholder));
        // The picture's height is known only once its size arrives; until then applyHeights gives
        // it height 0.
        requestDescImageSize(activity.descImage());
        break;
    case BodyVariant::Built:
        m_fengeView->hide();
        buildBody(activity);
        break;
    case BodyVariant::Text:
        m_needKnowLabel->show();
        m_fengeView->show();
        break;
    }

    m_headerImageView->setImageWithUrl(activity.imageURL(), ImageNames::name(ImageNames::WidePlaceholder));
    // Recomputed from the current width, as in buildFixedFields.
    m_lineTopMargin = 393.0 * W / 375;
    m_labelWidth = 206.0 * W / 375;
    m_contentView->resize(W, m_contentView->height());

    // "0" means the user still gets the first-order price; any other flag pays the regular one.
    const QString nowPrice = QStringLiteral("¥%1").arg(isFirst == QLatin1String("0") ? activity.firstPrice() : activity.nowPrice());
    // The price font shrinks from 26 points until the text fits the label.
    m_nowPriceLabel->setFont(fittedFont(nowPrice, 26, m_nowPriceLabel->width()));
    m_nowPriceLabel->setText(nowPrice);
    // The list price follows the price paid.
    const int oldLeft = m_nowPriceLabel->x() + std::min(m_nowPriceLabel->width(), QFontMetrics(m_nowPriceLabel->font()).horizontalAdvance(nowPrice)) + 8;
    // The old price may reach 8 points short of the buy button; past it the width drops to 0.
    m_oldPriceLabel->setGeometry(oldLeft, m_oldPriceLabel->y(), std::max(0, m_buyNowBtn->x() - 8 - oldLeft), m_oldPriceLabel->height());
    const QString oldPrice = QStringLiteral("原价:¥%1").arg(activity.price());
    m_oldPriceLabel->setFont(fittedFont(oldPrice, 14, m_oldPriceLabel->width()));
    m_oldPriceLabel->setText(oldPrice);
    // The strike covers the whole old-price text.
    m_oldPriceLabel->setStrikethrough(0, int(oldPrice.size()), Theme::strike());
    m_hasSoldLabel->setText(QStringLiteral("已售%1份").arg(activity.num()));
    m_storeNameLabel->setText(activity.storeName());
    m_addressLabel->setText(activity.storeAddress());
    m_needKnowLabel->setText(activity.content());
    // Comes last because it needs the variant and the text just set.
    applyHeights();
}

void QVActivityView::removeBuiltBody()
{
    // Deleting through the QPointers skips widgets already gone; the list is then emptied so none
    // is deleted twice.
    for (const QPointer<QWidget> &view : std::as_const(m_builtBody))
        delete view.data();
    m_builtBody.clear();
}

// Body labels are children of the content view and are shown explicitly, since a child added to a
// parent already on screen stays hidden until shown. Each one is recorded for removeBuiltBody.
QLabel *QVActivityView::bodyLabel(const QString &text, const QFont &font, const QColor &color, const QRect &frame, bool wraps)
{
    QLabel *label = ControlUtil::lableView(text, Qt::transparent, color, font, frame, Qt::AlignLeft | (wraps ? Qt::AlignTop : Qt::AlignVCenter),
                                           m_contentView);
    label->setWordWrap(wraps);
    label->show();
    m_builtBody.append(label);
    return label;
}

QWidget *QVActivityView::bodyBand(const QColor &color, const QRect &frame)
{
    auto *band = new QWidget(m_contentView);
    band->setGeometry(frame);
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, color);
    band->setPalette(palette);
    band->show();
    m_builtBody.append(band);
    return band;
}

// Stacks widgets downwards with totalH as the running top: each package's title and its item rows,
// a 20-point gap, the remarks, the notice band, the notice title and its rule line, then validity,
// use time and rules, each under its own heading. The final totalH is kept in m_totalH for
// applyHeights.
void QVActivityView::buildBody(const ActivityModel &activity)
{
    const int W = Screen::width();
    const auto measured = [](const QString &text, const QFont &font, qreal width) {
        return int(ControlUtil::heightWithContent(text, font, width));
    };
    const auto noteFont = [](qreal points) { return Theme::systemFont(points); };
    qint32 totalH = qint32(kBuiltTop * W / 375);

    for (const QJsonObject &entry : objectsOf(activity.taocanList())) {
        const DealPackage package(entry);
        auto *title = new KWActivityTitleView(m_contentView);
        title->setGeometry(0, totalH, W, KWActivityTitleView::kHeight);
        // A package without a title shows the fixed package heading.
        title->mainTitleLabel()->setText(isNonEmptyValue(package.title()) ? package.title() : QStringLiteral("套餐"));
        title->show();
        m_builtBody.append(title);
        totalH += KWActivityTitleView::kHeight;
        for (const DealPackageItem &item : package.contentList()) {
            auto *detail = new KWActivityDetailView(m_contentView);
            detail->setGeometry(0, totalH, W, KWActivityDetailView::kHeight);
            detail->detailLabel1()->setText(item.commodity());
            detail->detailLabel2()->setText(item.amount());
            detail->detailLabel3()->setText(item.price());
            detail->show();
            m_builtBody.append(detail);
            totalH += KWActivityDetailView::kHeight;
        }
    }
    totalH += 20;

    // Remark width: 375 − 20 − 80 = 275 at W = 375.
    const qreal remarkWidth = W - 20 - 80.0 * W / 375;
    for (const QJsonObject &entry : objectsOf(activity.remarkList())) {
        const QString remark = strForKey(entry, QStringLiteral("remark"));
        // Each remark gets the height its text needs at 13 points and the next starts 5 below it.
        const int r = measured(remark, noteFont(13), remarkWidth);
        bodyLabel(QStringLiteral("●%1").arg(remark), noteFont(13), Theme::noteGrey(), QRect(10, totalH, int(remarkWidth), r), true);
        totalH += r + 5;
    }

    bodyBand(Theme::noticeBand(), QRect(0, totalH, W, 30));
    // The band is 30 high but totalH moves 40, leaving a 10-point gap under it.
    totalH += 40;
    bodyLabel(QStringLiteral("购买须知"), Theme::systemFont(17), Theme::noticeTitle(), QRect(20, totalH, 100, 30), false);
    totalH += 32;
    bodyBand(Theme::noticeLine(), QRect(20, totalH, W - 20, 1));
    totalH += 5;

    // Both helpers take totalH by reference, so each call moves the stack down.
    const auto heading = [&](const QString &text) {
        bodyLabel(text, noteFont(13), Theme::noticeHeading(), QRect(20, totalH, 100, 30), false);
        totalH += 35;
    };
    const auto note = [&](const QString &text) {
        const int h = measured(text, noteFont(12), W - 40);
        bodyLabel(text, noteFont(12), Theme::noteGrey(), QRect(40, totalH, W - 40, h), true);
        totalH += h + 5;
    };
    heading(QStringLiteral("有效期:"));
    note(activity.date());
    heading(QStringLiteral("使用时间:"));
    note(activity.time());
    heading(QStringLiteral("使用规则:"));
    // Only object entries of the rule list make rows.
    for (const QJsonObject &entry : objectsOf(activity.ruleList())) {
        const QString rule = strForKey(entry, QStringLiteral("rule"));
        const int u = measured(rule, noteFont(13), W - 40);
        bodyLabel(QStringLiteral("●%1").arg(rule), noteFont(13), Theme::noteGrey(), QRect(10, totalH, W - 40, u), true);
        totalH += u + 5;
    }
    totalH += 10;
    m_totalH = totalH;
}

void QVActivityView::requestDescImageSize(const QString &url)
{
    // The same URL with a known size needs no new load; one whose size is still empty, pending or
    // failed, is asked for again.
    if (url == m_descImageUrl && !m_descImageSize.isEmpty())
        return;
    m_descImageUrl = url;
    m_descImageSize = QSize(0, 0);
    // Each request gets a new generation; only the newest request's answer is applied.
    const quint64 generation = ++m_descGeneration;
    // The size comes with the download (or from the cache); the view never waits for it.
    ImageCache::shared().load(QUrl(url), this, [this, generation](const QPixmap &image) {
        if (generation != m_descGeneration)
            return;
        // A failed load leaves the size at 0 × 0.
        m_descImageSize = image.isNull() ? QSize(0, 0) : image.size();
        // The heights are redone only while a deal is shown with the picture body.
        if (m_activityInfo && m_variant == BodyVariant::Picture)
            applyHeights();
    });
}

void QVActivityView::applyHeights()
{
    if (!m_activityInfo)
        return;
    const qreal W = Screen::width();
    const qreal c = ControlUtil::heightWithContent(m_activityInfo->content(), Theme::systemFont(14), W - 36);
    const qreal w = m_descImageSize.width();
    const qreal h = m_descImageSize.height();
    // The picture is scaled to the screen width with 40 added to its width: a 335 × 500 image at W
    // = 375 gives 500 × 375 / 375 = 500. A 0 × 0 size gives 0, never a division by zero.
    m_actiImageHeight = h * W / (w + 40);
    switch (m_variant) {
    case BodyVariant::Picture: {
        // The picture's top: 513 at W = 375; 513 + 283 × (1 − 375/414) ≈ 539.7 at W = 414.
        const qreal top = kBodyTop + 283 * (1 - 375 / W);
        m_contentViewHeight = m_actiImageHeight + top;
        m_needKnowHeight = c;
        m_actiImage->setGeometry(0, int(top), int(W), int(std::lround(m_actiImageHeight)));
        break;
    }
    case BodyVariant::Built:
        // The built body is as tall as the stack ends; the body height is what lies below its
        // start.
        m_contentViewHeight = m_totalH;
        m_needKnowHeight = m_totalH - kBuiltTop * W / 375;
        break;
    case BodyVariant::Text:
        // Example: text 100 high gives 100 + 513 + 20 = 633.
        m_contentViewHeight = c + kBodyTop + kTextBottomMargin;
        m_needKnowHeight = c;
        m_needKnowLabel->setGeometry(18, kBodyTop, int(W - 36), int(std::ceil(c)));
        break;
    }
    const int contentHeight = int(std::ceil(m_contentViewHeight));
    m_contentView->resize(int(W), contentHeight);
    // The panel runs from 10 above the body to the content's bottom, 633 − 513 + 10 = 130 high in
    // the text example; it is lowered so the body widgets stay on top of it.
    m_bodyPanel->setGeometry(0, kBodyTop - 10, int(W), std::max(0, contentHeight - kBodyTop + 10));
    m_bodyPanel->lower();
    m_scrView->setContentSize(QSizeF(W, m_contentViewHeight));
    emit bodyLaidOut();
}

void QVActivityView::payAction()
{
    // The buy step goes to the delegate only while a deal is set and a delegate exists.
    if (!m_activityInfo)
        return;
    if (ActivityViewDelegate *delegate = m_delegate.get())
        delegate->payNowAcion();
}

void QVActivityView::callTelAction()
{
    if (!m_activityInfo)
        return;
    // A non-empty store phone is dialled through its tel URL; otherwise a message says none is
    // given.
    if (isNonEmptyValue(m_activityInfo->storePhone()))
        Telephone::shared().openUrl(Telephone::telUrl(m_activityInfo->storePhone()));
    else
        Hud::showText(QStringLiteral("该商家暂未提供电话"));
}
