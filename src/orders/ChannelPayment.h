#pragma once

#include "model/AnswerOwner.h"

#include <QPointer>
#include <QString>

#include <optional>

class QObject;

// An outside payment under way: the reference its channel settles it by (WeChat Pay's prepay id,
// UnionPay's transaction number, Alipay's trade number), whose it is (the user signed in when the
// pay page handed it to the channel) and that page. What a channel comes back with names its
// payment; it is the news of that payment alone: shown only as its owner allows
// (AnswerOwner::isToldNow), and only that page, while this is its latest channel payment, goes
// back as paid. A result naming no payment under way is no page's. A few payments are kept at
// most: one whose channel never came back (its sheet closed, the app never reopened) is dropped
// once newer ones push it out.
class ChannelPayment
{
public:
    // How many payments under way are kept; a start past it drops the oldest.
    static constexpr int kMaxUnderWay = 8;

    // Records the payment `reference` as under way for the user signed in now, started by `page`
    // (a reference already under way is started afresh); returns the record.
    static ChannelPayment start(const QString &reference, QObject *page);
    // Takes the payment under way that `reference` names (nothing for "" or a reference unknown):
    // a channel settles a payment once.
    [[nodiscard]] static std::optional<ChannelPayment> take(const QString &reference);
    // What a channel came back with for `reference` is, taking its payment: nothing to tell while
    // another user than its owner is signed in, else the reference its success notice names (""
    // for a result naming no payment under way, which no page takes for its own).
    [[nodiscard]] static std::optional<QString> returned(const QString &reference);
    // Forgets every payment under way (a fresh run; tests).
    static void reset();

    // The reference the channel settles the payment by.
    [[nodiscard]] const QString &reference() const { return m_reference; }
    // The pay page that started it, while it exists.
    [[nodiscard]] QObject *page() const { return m_page; }
    // Whether what the channel returns with may be shown now: not while another user is signed in.
    [[nodiscard]] bool isToldNow() const { return m_owner.isToldNow(); }

private:
    ChannelPayment(const QString &reference, const AnswerOwner &owner, QObject *page);

    QString m_reference;
    AnswerOwner m_owner;
    QPointer<QObject> m_page;
};
