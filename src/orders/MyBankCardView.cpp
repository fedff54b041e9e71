/*
 * Builds the bank-card page's widgets once and switches them between two states: the white add
 * strip with its button, or the card picture with its two text lines and the unbind button under
 * it. refreshWith picks the state from whether a card is given, and hiddenSubView hides all three
 * parts. The constructor leaves the add strip and the unbind button hidden until one of those is
 * called. The two button slots only re-emit signals, so the page decides what a tap does.
 */
#include "orders/MyBankCardView.h"

#include "orders/PayPageStyle_p.h"

#include "core/Theme.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"

#include <QLabel>
#include <QPushButton>

MyBankCardView::MyBankCardView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("myBankCardView"));
    const int width = frame.width();

    m_addBG = new QWidget(this);
    m_addBG->setObjectName(QStringLiteral("addBG"));
    m_addBG->setGeometry(0, 10, width, 55);
    PayPageStyle::paint(m_addBG, Qt::white);
    m_addBtn = new QPushButton(QStringLiteral("+ 添加银行卡"), m_addBG);
    m_addBtn->setObjectName(QStringLiteral("addBtn"));
    m_addBtn->setGeometry(0, 0, width, 55);
    m_addBtn->setFont(Theme::systemFont(20));
    m_addBtn->setCursor(Qt::PointingHandCursor);
    m_addBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }"
                                           "QPushButton:pressed { background: %2; }")
                                .arg(Theme::css(Theme::textGrey()), Theme::css(Theme::chosenBackground())));
    connect(m_addBtn, &QPushButton::clicked, this, &MyBankCardView::addBtnAction);

    // The card keeps a 627:202 shape scaled from a 750-wide layout, centred across the view. For a
    // 375-wide view, integer division gives 313 by 101.
    const int cardWidth = width * 627 / 750;
    const int cardHeight = width * 202 / 750;
    m_myCardBG = new ImageView(ImageNames::name(ImageNames::BankCardBackground), this);
    m_myCardBG->setObjectName(QStringLiteral("myCardBG"));
    m_myCardBG->setGeometry((width - cardWidth) / 2, 10, cardWidth, cardHeight);
    // Each line is half the card high and inset 15 on both sides. The first line sits at the
    // card's top and the second at its middle.
    auto cardLine = [this, cardWidth, cardHeight](const QString &name, int y) {
        QLabel *line = PayPageStyle::label(m_myCardBG, name, Theme::textGrey(), Theme::systemFont(15));
        line->setGeometry(15, y, cardWidth - 30, cardHeight / 2);
        line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return line;
    };
    m_nameLable = cardLine(QStringLiteral("nameLable"), 0);
    m_bankNumLable = cardLine(QStringLiteral("bankNumLable"), cardHeight / 2);

    m_unbindBtn = new QPushButton(QStringLiteral("解除绑定"), this);
    m_unbindBtn->setObjectName(QStringLiteral("unbindBtn"));
    // The card starts at y 10, so this puts the button 44 below the card's bottom edge. With a
    // card 101 high, the card ends at 111 and the button starts at 155.
    m_unbindBtn->setGeometry(27, cardHeight + 54, width - 54, 44);
    m_unbindBtn->setFont(Theme::systemFont(17));
    m_unbindBtn->setCursor(Qt::PointingHandCursor);
    Theme::stylePrimaryButton(m_unbindBtn, Theme::barOrange(), 22);
    connect(m_unbindBtn, &QPushButton::clicked, this, &MyBankCardView::unbindBtnAction);

    m_addBG->hide();
    m_unbindBtn->hide();
}

void MyBankCardView::refreshWith(const std::optional<BankModel> &bank)
{
    // Exactly one state shows. No card shows only the add strip; a card shows the picture and the
    // unbind button.
    m_addBG->setVisible(!bank);
    m_myCardBG->setVisible(bank.has_value());
    m_unbindBtn->setVisible(bank.has_value());
    // With no card the labels keep their old text, but they are hidden.
    if (!bank)
        return;
    // The holder's name and the bank are separated by three spaces.
    m_nameLable->setText(QStringLiteral("%1   %2").arg(bank->name(), bank->cardBank()));
    m_bankNumLable->setText(bank->cardId());
}

void MyBankCardView::hiddenSubView()
{
    m_addBG->hide();
    m_myCardBG->hide();
    m_unbindBtn->hide();
}

void MyBankCardView::addBtnAction()
{
    emit addCardTapped();
}

void MyBankCardView::unbindBtnAction()
{
    emit unbindTapped();
}
