#include "orders/MoneyOutcomeTexts.h"

#include "core/StringUtil.h"

QString MoneyOutcomeTexts::onPage(bool withdrawal, Result result, qint64 amountFen, const MoneyOutcomeVerdict::Trace &trace,
                                  const MoneyOutcomeVerdict::Finding &shared)
{
    const QString amount = StringUtil::yuanTextFromFen(amountFen);
    switch (result) {
    case Result::Happened:
        return withdrawal ? QStringLiteral("您的提现申请已提交,申请将在1-3个工作日内处理完成") : QStringLiteral("支付成功");
    case Result::NotFound:
        // The looks know only that they found nothing, not that nothing will happen.
        return withdrawal ? QStringLiteral("未查到这笔提现,可重新提交") : QStringLiteral("未查到这笔支付,可重新支付");
    case Result::Shared:
        // Which of them moved cannot be told: none is offered again.
        return withdrawal ? QStringLiteral("%1笔¥%2的提现中有%3笔已提交成功,请勿重复提交").arg(shared.requests).arg(amount).arg(shared.entries)
                          : QStringLiteral("%1笔¥%2的支付中有%3笔已成功,请勿重复支付").arg(shared.requests).arg(amount).arg(shared.entries);
    case Result::Untraceable:
        // Only treasure shares paid wholly through a channel leave nothing the user's lists show.
        return QStringLiteral("这笔支付的结果无法在此查询,请到一元夺宝页面查看您的夺宝记录");
    case Result::Unjudgeable:
        return elsewhere(withdrawal, result, amountFen, trace, shared);
    case Result::Unsettled:
        // Its looks are over: where the user sees for themselves whether it went.
        return QStringLiteral("这笔%1的结果未能确认,请在%2中查看")
            .arg(withdrawal ? QStringLiteral("提现") : QStringLiteral("支付"), place(withdrawal, trace));
    case Result::Unconfirmed:
        break;
    }
    return withdrawal ? QStringLiteral("提现结果仍未确定,请稍后重新查询") : QStringLiteral("支付结果仍未确定,请稍后重新查询");
}

QString MoneyOutcomeTexts::elsewhere(bool withdrawal, Result result, qint64 amountFen, const MoneyOutcomeVerdict::Trace &trace,
                                     const MoneyOutcomeVerdict::Finding &shared)
{
    const QString amount = StringUtil::yuanTextFromFen(amountFen);
    switch (result) {
    case Result::Happened:
        return withdrawal ? QStringLiteral("上一笔提现(¥%1)已提交成功").arg(amount) : QStringLiteral("上一笔支付(¥%1)已成功").arg(amount);
    case Result::NotFound:
        return withdrawal ? QStringLiteral("未查到上一笔提现,可重新提交") : QStringLiteral("未查到上一笔支付,可重新支付");
    case Result::Shared:
        return onPage(withdrawal, result, amountFen, trace, shared);
    case Result::Untraceable:
        return QStringLiteral("上一笔支付的结果无法在此查询,请到一元夺宝页面查看您的夺宝记录");
    case Result::Unjudgeable: {
        // What was kept of it cannot be read whole: the amount is named only when it could be,
        // the place by what it was.
        const QString what = withdrawal ? QStringLiteral("上一笔提现") : QStringLiteral("上一笔支付");
        const QString named = amountFen <= 0 ? what : QStringLiteral("%1(¥%2)").arg(what, amount);
        return QStringLiteral("%1的结果无法在此查询,请在%2中查看").arg(named, place(withdrawal, trace));
    }
    case Result::Unsettled:
        return QStringLiteral("%1(¥%2)的结果未能确认,请在%3中查看")
            .arg(withdrawal ? QStringLiteral("上一笔提现") : QStringLiteral("上一笔支付"), amount, place(withdrawal, trace));
    case Result::Unconfirmed:
        break;
    }
    return withdrawal ? QStringLiteral("上一笔提现的结果仍未确定,请稍后重新查询") : QStringLiteral("上一笔支付的结果仍未确定,请稍后重新查询");
}

QString MoneyOutcomeTexts::where(bool withdrawal, const MoneyOutcomeVerdict::Trace &trace)
{
    if (inFundRecords(withdrawal, trace))
        return QStringLiteral("余额已更新,可在资金明细中查看");
    // A payment a channel paid whole did not touch the balance.
    if (trace.balanceFen <= 0)
        return QStringLiteral("可在我的订单中查看");
    return QStringLiteral("余额已更新,可在我的订单中查看");
}

QString MoneyOutcomeTexts::open(bool withdrawal, bool sentHere, bool checking, bool unconfirmed)
{
    if (!sentHere) {
        const QString what = withdrawal ? QStringLiteral("提现") : QStringLiteral("支付");
        if (unconfirmed)
            return QStringLiteral("上一笔%1的结果仍未确定,确定前不能再付款或提现").arg(what);
        return QStringLiteral("上一笔%1的结果正在查询,请稍候…").arg(what);
    }
    if (checking)
        return withdrawal ? QStringLiteral("提现结果暂未确定,正在查询…") : QStringLiteral("支付结果暂未确定,正在查询…");
    if (unconfirmed)
        return onPage(withdrawal, Result::Unconfirmed, 0, {}, {});
    return QString();
}

QString MoneyOutcomeTexts::unsent(bool withdrawal, bool signedInAgain)
{
    const QString why = signedInAgain ? QStringLiteral("您已重新登录") : QStringLiteral("登录账号已变更");
    return why + (withdrawal ? QStringLiteral(",这笔提现未提交") : QStringLiteral(",这笔支付未发出"));
}

QString MoneyOutcomeTexts::unread(bool withdrawal, std::optional<bool> earlierWithdrawal)
{
    const QString unsent = withdrawal ? QStringLiteral("这笔提现未提交") : QStringLiteral("这笔支付未发出");
    if (!earlierWithdrawal)
        return QStringLiteral("未能读取账户记录,%1,请稍后再试").arg(unsent);
    // An earlier request may yet have moved money: nothing goes until its looks tell, or end.
    return QStringLiteral("上一笔%1的结果暂时无法核对,%2,请稍后再试").arg(*earlierWithdrawal ? QStringLiteral("提现") : QStringLiteral("支付"), unsent);
}

QString MoneyOutcomeTexts::place(bool withdrawal, const MoneyOutcomeVerdict::Trace &trace)
{
    return inFundRecords(withdrawal, trace) ? QStringLiteral("资金明细") : QStringLiteral("我的订单");
}

bool MoneyOutcomeTexts::inFundRecords(bool withdrawal, const MoneyOutcomeVerdict::Trace &trace)
{
    // Treasure shares make no order: their record is among the fund records, as a withdrawal's is.
    return withdrawal || trace.what == MoneyOutcomeVerdict::Trace::What::BalanceShare;
}
