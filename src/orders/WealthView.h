#pragma once

#include "core/BaseView.h"

#include <QString>

class AttributedLabel;
class QPushButton;
class ScrollView;

// The wealth tab's page: the orange header with the balance in yuan (a tap refreshes it), the
// withdraw, rebate and fund buttons along its foot, and below it the rows to the invitation
// card, the invited contacts, the user's circle and the bank card. The view tells its screen
// which page the user asked for; the screen opens it.
class WealthView : public BaseView
{
    Q_OBJECT
public:
    // The pages the header buttons and the rows stand for.
    enum class Page { Withdraw, RebateRecords, FundRecords, InvitationCard, Contacts, Circle, BankCard };

    // The grey gap above each row.
    static constexpr int lineHeight = 6;
    // A row's height below its gap.
    static constexpr int itemHeight = 40;

    // Builds the whole page for a view of `frame`.
    explicit WealthView(const QRect &frame, QWidget *parent = nullptr);

    // Shows the signed-in user's balance, or zero when nobody is signed in.
    void refreshView();
    // Draws the balance line from a balance in whole fen; an empty text changes nothing.
    void setBlanceString(const QString &balance);
    // The header's tap: tells that the balance should be refreshed.
    void refreshBtnAction();
    // The header buttons: 0 withdraw (or bind a card first), 1 rebate records, 2 fund records.
    void topBtnAction(int tag);
    // The rows: 0 invitation card, 1 contacts, 2 the user's circle, 3 bank card.
    void bottomBtnAction(int tag);

    // The height of the header buttons: the width × 84 / 750.
    int topBtnHeight() const { return m_topBtnHeight; }
    // The header's height: the screen width × 285 / 755.
    int headerHeight() const { return m_headerHeight; }
    // The balance line.
    AttributedLabel *blanceLable() const { return m_blanceLable; }
    // The transparent button over the header.
    QPushButton *refreshBtn() const { return m_refreshBtn; }
    // The header button of `tag` (0 to 2).
    QPushButton *topButton(int tag) const;
    // The row of `tag` (0 to 3).
    QPushButton *bottomButton(int tag) const;
    // The scroll view holding the rows.
    ScrollView *scrollView() const { return m_scrollView; }

signals:
    // The header was tapped: the balance should be refreshed.
    void refreshAsked();
    // A header button or a row was tapped.
    void pageAsked(WealthView::Page page);

private:
    QPushButton *bottomBtnWithTitle(const QString &title, const QString &image, const QRect &frame, int tag, QWidget *parent);

    int m_topBtnHeight = 0;
    int m_headerHeight = 0;
    AttributedLabel *m_blanceLable = nullptr;
    QPushButton *m_refreshBtn = nullptr;
    QPushButton *m_topButtons[3] = {};
    QPushButton *m_bottomButtons[4] = {};
    ScrollView *m_scrollView = nullptr;
};
