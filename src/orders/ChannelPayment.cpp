/*
 * Keeps a run-wide, oldest-first list of outside payments under way. start records one, take
 * removes the one a reference names, and returned turns a channel's comeback into what may be
 * shown. The list is a function-local static, so it lasts for the run until reset clears it.
 */
#include "orders/ChannelPayment.h"

#include <QList>

namespace {

// Oldest first.
QList<ChannelPayment> &underWay()
{
    static QList<ChannelPayment> payments;
    return payments;
}

} // namespace

ChannelPayment::ChannelPayment(const QString &reference, const AnswerOwner &owner, QObject *page)
    : m_reference(reference)
    , m_owner(owner)
    , m_page(page)
{
}

ChannelPayment ChannelPayment::start(const QString &reference, QObject *page)
{
    // The record is built even for an empty reference, but only a non-empty one is kept.
    const ChannelPayment payment(reference, AnswerOwner::signedInNow(), page);
    if (reference.isEmpty())
        return payment;
    QList<ChannelPayment> &payments = underWay();
    // Dropping an earlier entry with the same reference keeps one record per reference and moves
    // it to the newest end.
    payments.removeIf([&](const ChannelPayment &kept) { return kept.m_reference == reference; });
    payments.append(payment);
    // Trims from the front: with eight kept, a ninth start drops the oldest.
    while (payments.size() > kMaxUnderWay)
        payments.removeFirst();
    return payment;
}

std::optional<ChannelPayment> ChannelPayment::take(const QString &reference)
{
    if (reference.isEmpty())
        return std::nullopt;
    QList<ChannelPayment> &payments = underWay();
    for (qsizetype i = 0; i < payments.size(); ++i) {
        if (payments.at(i).m_reference == reference)
            return payments.takeAt(i);
    }
    return std::nullopt;
}

std::optional<QString> ChannelPayment::returned(const QString &reference)
{
    const std::optional<ChannelPayment> payment = take(reference);
    // An unknown reference yields an empty string, not nothing, so it stays distinct from an owner
    // mismatch.
    if (!payment)
        return QString();
    // The payment is already taken at this point, so a mismatch discards it as well.
    if (!payment->isToldNow())
        return std::nullopt;
    return payment->reference();
}

void ChannelPayment::reset()
{
    underWay().clear();
}
