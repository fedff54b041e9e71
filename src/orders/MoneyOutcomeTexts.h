#pragma once

#include "orders/MoneyOutcomeCheck.h"
#include "orders/MoneyOutcomeVerdict.h"

#include <QString>

#include <optional>

// What the user is told of a money request whose outcome was followed: on the page that sent it,
// wherever they are when that page is gone (named by its amount, as it may be told over the
// page of a newer one), where what moved is seen, and the lines while it is open. Plain
// functions of what the request was and what the check found.
class MoneyOutcomeTexts
{
public:
    using Result = MoneyOutcomeCheck::Result;

    // The text of `result` on the page that sent a payment (or a `withdrawal`) of `amountFen` with
    // `trace`; `shared` is what was counted when the result is Shared.
    [[nodiscard]] static QString onPage(bool withdrawal, Result result, qint64 amountFen, const MoneyOutcomeVerdict::Trace &trace,
                                        const MoneyOutcomeVerdict::Finding &shared);
    // The text of `result` where the user is no longer on that page ("上一笔提现(¥10.00)已提交成功").
    [[nodiscard]] static QString elsewhere(bool withdrawal, Result result, qint64 amountFen, const MoneyOutcomeVerdict::Trace &trace,
                                           const MoneyOutcomeVerdict::Finding &shared);
    // Where the user sees what a request with `trace` moved ("余额已更新,可在资金明细中查看").
    [[nodiscard]] static QString where(bool withdrawal, const MoneyOutcomeVerdict::Trace &trace);
    // The line while the outcome is open: on the page that sent it (`sentHere`), that it is being
    // checked or could not be told (nothing while it is on its way); on any other, that an
    // earlier payment or withdrawal is still open.
    [[nodiscard]] static QString open(bool withdrawal, bool sentHere, bool checking, bool unconfirmed);
    // The line when nothing went because the sign-in the user tapped with is gone: they signed in
    // again (`signedInAgain`), or another user or nobody is signed in now.
    [[nodiscard]] static QString unsent(bool withdrawal, bool signedInAgain);
    // The line when nothing went because the reads before it could not tell: what the server holds
    // did not come, or (`earlierWithdrawal` set) what would tell of an earlier payment or withdrawal.
    [[nodiscard]] static QString unread(bool withdrawal, std::optional<bool> earlierWithdrawal);

    MoneyOutcomeTexts() = delete;

private:
    // Whether what a request with `trace` moved is seen among the fund records (not the orders).
    [[nodiscard]] static bool inFundRecords(bool withdrawal, const MoneyOutcomeVerdict::Trace &trace);
    // The list the user sees it in ("资金明细" or "我的订单").
    [[nodiscard]] static QString place(bool withdrawal, const MoneyOutcomeVerdict::Trace &trace);
};
