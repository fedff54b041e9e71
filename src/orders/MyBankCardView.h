#pragma once

#include "core/BaseView.h"
#include "model/BankModel.h"

#include <optional>

class ImageView;
class QLabel;
class QPushButton;

// The bank-card page's view: the bound card on its picture with the unbind button under it, or
// the wide add button when no card is bound. Its buttons tell the page what the user asked for.
class MyBankCardView : public BaseView
{
    Q_OBJECT
public:
    // The view of `frame` with everything made; the add strip and the unbind button start hidden.
    explicit MyBankCardView(const QRect &frame, QWidget *parent = nullptr);

    // Shows a card (holder and bank, then the number as sent) or, given nothing, the add button.
    void refreshWith(const std::optional<BankModel> &bank);
    // Hides the add strip, the card and the unbind button.
    void hiddenSubView();
    // The add button: tells that a card is to be bound.
    void addBtnAction();
    // The unbind button: tells that the card is to be unbound.
    void unbindBtnAction();

    // The white strip holding the add button.
    QWidget *addBG() const { return m_addBG; }
    // The add button "+ 添加银行卡".
    QPushButton *addBtn() const { return m_addBtn; }
    // The card picture the two card lines lie on.
    ImageView *myCardBG() const { return m_myCardBG; }
    // The first card line: holder and bank.
    QLabel *nameLable() const { return m_nameLable; }
    // The second card line: the card number.
    QLabel *bankNumLable() const { return m_bankNumLable; }
    // The unbind button.
    QPushButton *unbindBtn() const { return m_unbindBtn; }

signals:
    // The add button was tapped.
    void addCardTapped();
    // The unbind button was tapped.
    void unbindTapped();

private:
    QWidget *m_addBG = nullptr;
    QPushButton *m_addBtn = nullptr;
    ImageView *m_myCardBG = nullptr;
    QLabel *m_nameLable = nullptr;
    QLabel *m_bankNumLable = nullptr;
    QPushButton *m_unbindBtn = nullptr;
};
