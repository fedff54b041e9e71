/*
 * Lays out the wealth page. At the top is an orange header holding the balance label, a
 * transparent refresh button, and three picture buttons along its foot. Below it, a scroll view
 * holds four rows. Each tap becomes a signal: refreshAsked for the header, and pageAsked carrying
 * the Page that the tag indexes. refreshView reads the signed-in user from GlobalData, and
 * setBlanceString redraws the label from a balance in fen.
 */
#include "orders/WealthView.h"

#include "core/BaseViewController.h"
#include "core/ControlUtil.h"
#include "core/StringUtil.h"
#include "core/Theme.h"
#include "model/GlobalData.h"
#include "platform/AttributedLabel.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/ScrollView.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace {

// A header button: its picture (the pressed one while held) with its title beside the icon.
class HeaderButton : public QPushButton
{
public:
    // Both pixmaps are loaded once here; the paint event only switches between them.
    HeaderButton(const QString &title, ImageNames::Picture normal, ImageNames::Picture pressed, QWidget *parent)
        : QPushButton(title, parent)
        , m_normal(Images::named(normal))
        , m_pressed(Images::named(pressed))
    {
        setFont(Theme::systemFont(14));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture fills the whole button. The pressed one shows while the button is held down.
        painter.drawPixmap(rect(), isDown() ? m_pressed : m_normal);
        painter.setPen(Qt::white);
        painter.setFont(font());
        // The pictures keep their icon in the left third.
        const QRect textRect(width() * 3 / 10, 0, width() - width() * 3 / 10, height());
        // For a 125-wide button the title starts at x 37 and is 88 wide.
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    QPixmap m_normal;
    QPixmap m_pressed;
};

void passTouches(QWidget *widget)
{
    // Clicks pass through to the widget below, so an icon or label on a row leaves the tap to the
    // row button.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

WealthView::WealthView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("wealthView"));
    const int width = frame.width();
    // On a 375-wide view: 375 × 84 / 750 = 42 for the buttons, and 375 × 285 / 755 = 141 for the
    // header after integer division.
    m_topBtnHeight = width * 84 / 750;
    m_headerHeight = width * 285 / 755;

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("wealthHeader"));
    header->setGeometry(0, 0, width, m_headerHeight);
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, Theme::brightOrange());
    header->setPalette(palette);

    m_blanceLable = new AttributedLabel(header);
    m_blanceLable->setObjectName(QStringLiteral("blanceLable"));
    // Centred in the header space above the buttons: (141 − 42 − 60) / 2 = 19 for a 375 width.
    m_blanceLable->setGeometry(0, (m_headerHeight - m_topBtnHeight - 60) / 2, width, 60);
    m_blanceLable->setAlignment(Qt::AlignHCenter);
    m_blanceLable->setTextColor(Qt::white);
    passTouches(m_blanceLable);

    m_refreshBtn = new QPushButton(this);
    m_refreshBtn->setObjectName(QStringLiteral("refreshBtn"));
    m_refreshBtn->setFlat(true);
    Theme::styleFlatButton(m_refreshBtn);
    // It spans the full header height, but the header buttons are created after it, so they stack
    // above it and take taps at the foot. Its width leaves out a strip of topBtnHeight on the
    // right.
    m_refreshBtn->setGeometry(0, 0, width - m_topBtnHeight, m_headerHeight);
    connect(m_refreshBtn, &QPushButton::clicked, this, &WealthView::refreshBtnAction);

    struct Top
    {
        const char *name;
        const char16_t *title;
        ImageNames::Picture normal;
        ImageNames::Picture pressed;
    };
    // The array index is the tag. The order must match kPages in topBtnAction.
    const Top tops[] = {
        {"withdrawButton", u"提现", ImageNames::WithdrawButton, ImageNames::WithdrawButtonPressed},
        {"rebateButton", u"返利明细", ImageNames::RebateButton, ImageNames::RebateButtonPressed},
        {"fundButton", u"资金明细", ImageNames::FundButton, ImageNames::FundButtonPressed},
    };
    // 375 / 3 = 125, so the last button gets 375 − 250 = 125. For 376 the thirds are still 125,
    // and the last button gets 126.
    const int third = width / 3;
    const int top = m_headerHeight - m_topBtnHeight;
    for (int tag = 0; tag < 3; ++tag) {
        auto *button = new HeaderButton(QString::fromUtf16(tops[tag].title), tops[tag].normal, tops[tag].pressed, this);
        button->setObjectName(QLatin1String(tops[tag].name));
        button->setProperty("tag", tag);
        // The last button takes what the thirds leave over.
        button->setGeometry(tag * third, top, tag == 2 ? width - 2 * third : third, m_topBtnHeight);
        connect(button, &QPushButton::clicked, this, [this, tag] { topBtnAction(tag); });
        m_topButtons[tag] = button;
    }
    for (int i = 1; i < 3; ++i) {
        // Separators sit at x = third and 2 × third, between the buttons.
        QWidget *separator = ControlUtil::lineView1pxWithFrame(QRect(i * third, top, 1, m_topBtnHeight), this);
        separator->setObjectName(QStringLiteral("topSeparator%1").arg(i));
    }

    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("wealthScrollView"));
    // Clamped so that a frame shorter than the header gives a zero-height scroll view rather than
    // a negative one.
    m_scrollView->setGeometry(0, m_headerHeight, width, std::max(0, frame.height() - m_headerHeight));
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setBounces(true);
    m_scrollView->setAlwaysBounceVertical(true);
    // (6 + 40) × 4 = 184.
    const int rowsHeight = (lineHeight + itemHeight) * 4;
    // For a 500-high frame with a 141 header, the content is 359 high. For a frame of 184 or less,
    // it is the rows' 184. The max keeps at least the rows' height either way.
    const int contentHeight = frame.height() > rowsHeight ? frame.height() - m_headerHeight : rowsHeight;
    m_scrollView->setContentSize(QSizeF(width, std::max(rowsHeight, contentHeight)));
    QWidget *content = m_scrollView->contentView();

    struct Row
    {
        const char16_t *title;
        ImageNames::Picture icon;
    };
    const Row rows[] = {
        {u"我的邀请码", ImageNames::WealthInviteCode},
        {u"我的人脉", ImageNames::WealthContacts},
        {u"我的圈子", ImageNames::WealthCircle},
        {u"我的银行卡", ImageNames::WealthBankCard},
    };
    for (int tag = 0; tag < 4; ++tag) {
        // Each row starts 46 lower than the one before: 0, 46, 92, 138.
        const QRect rowFrame(0, tag * (lineHeight + itemHeight), width, lineHeight + itemHeight);
        m_bottomButtons[tag] = bottomBtnWithTitle(QString::fromUtf16(rows[tag].title), ImageNames::name(rows[tag].icon), rowFrame, tag, content);
    }
    // Placed on the first row, 80 from its right edge and below its gap.
    auto *qrMark = ControlUtil::imageView(ImageNames::name(ImageNames::WealthQrMark), QRect(width - 80, lineHeight, 40, 40), m_bottomButtons[0]);
    qrMark->setObjectName(QStringLiteral("erweima"));
    passTouches(qrMark);
    // Closes the last row at y 184.
    QWidget *lastLine = ControlUtil::lineView1pxWithFrame(QRect(0, rowsHeight, width, 1), content);
    lastLine->setObjectName(QStringLiteral("rowsEndLine"));

    // The balance is drawn once at construction; the screen calls refreshView again later.
    refreshView();
}

QPushButton *WealthView::bottomBtnWithTitle(const QString &title, const QString &image, const QRect &frame, int tag, QWidget *parent)
{
    auto *row = new QPushButton(parent);
    row->setObjectName(QStringLiteral("wealthRow%1").arg(tag));
    row->setProperty("tag", tag);
    row->setFlat(true);
    row->setGeometry(frame);
    row->setCursor(Qt::PointingHandCursor);
    row->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; }"));
    connect(row, &QPushButton::clicked, this, [this, tag] { bottomBtnAction(tag); });

    // The grey gap takes the row's top lineHeight points. The icon, title and arrow all start at y
    // lineHeight below it.
    QWidget *gap = ControlUtil::lineWithFrame(QRect(0, 0, frame.width(), lineHeight), row);
    passTouches(gap);
    QLabel *icon = ControlUtil::imageView(image, QRect(0, lineHeight, 40, 40), row);
    passTouches(icon);
    QLabel *label = ControlUtil::lableView(title, Qt::transparent, Theme::textDark(), Theme::systemFont(15),
                                           QRect(40, lineHeight, 80, itemHeight), Qt::AlignLeft | Qt::AlignVCenter, row);
    label->setObjectName(QStringLiteral("rowTitle"));
    passTouches(label);
    auto *arrow = new ImageView(row);
    arrow->setImage(Images::named(ImageNames::RowArrow));
    arrow->setContentMode(ImageView::ContentMode::Center);
    arrow->setGeometry(frame.width() - 40, lineHeight, 40, 40);
    passTouches(arrow);
    return row;
}

void WealthView::refreshView()
{
    if (!BaseViewController::isSignedIn()) {
        // When nobody is signed in the balance is the text "0", which draws as 0.00.
        setBlanceString(QStringLiteral("0"));
        return;
    }
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    // A signed-in user with no stored info gives an empty text. setBlanceString then leaves the
    // label as it was.
    setBlanceString(user ? user->balance() : QString());
}

void WealthView::setBlanceString(const QString &balance)
{
    if (balance.isEmpty())
        return;
    // The balance is whole fen: "12345" becomes 123.45, which draws as "123.45".
    const double yuan = double(StringUtil::integerValue(balance)) / 100.0;
    // Cleared first, so each refresh replaces the line instead of appending to it.
    m_blanceLable->clear();
    m_blanceLable->appendText(QString::asprintf("%.2f", yuan), Theme::boldSystemFont(44), Qt::white);
    m_blanceLable->appendText(QStringLiteral("元"), Theme::systemFont(15), Qt::white);
    m_blanceLable->appendText(QStringLiteral(" "), Theme::systemFont(15), Qt::white);
    // A 15 × 15 refresh picture ends the line, after a space.
    m_blanceLable->appendImageNamed(ImageNames::name(ImageNames::BalanceRefresh), QSizeF(15, 15));
}

void WealthView::refreshBtnAction()
{
    emit refreshAsked();
}

void WealthView::topBtnAction(int tag)
{
    static constexpr Page kPages[] = {Page::Withdraw, Page::RebateRecords, Page::FundRecords};
    // A tag outside the table emits nothing.
    if (tag >= 0 && tag < int(std::size(kPages)))
        emit pageAsked(kPages[tag]);
}

void WealthView::bottomBtnAction(int tag)
{
    static constexpr Page kPages[] = {Page::InvitationCard, Page::Contacts, Page::Circle, Page::BankCard};
    if (tag >= 0 && tag < int(std::size(kPages)))
        emit pageAsked(kPages[tag]);
}

QPushButton *WealthView::topButton(int tag) const
{
    // Any tag out of range gives nullptr.
    return tag >= 0 && tag < 3 ? m_topButtons[tag] : nullptr;
}

QPushButton *WealthView::bottomButton(int tag) const
{
    return tag >= 0 && tag < 4 ? m_bottomButtons[tag] : nullptr;
}
