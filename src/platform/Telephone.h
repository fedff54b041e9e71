#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// The phone's call facility. A page places a call by handing it a "tel:" URL; the phone then
// asks the user in a call prompt of its own that shows the number ("取消" or "呼叫"). The
// stand-in records every URL it is handed and every call the user confirms, and can be scripted
// to have no call facility (a tablet, a simulator), when it shows nothing.
class Telephone
{
public:
    // The prompt's button that closes it without calling.
    static const QString kCancelTitle;
    // The prompt's button that places the call.
    static const QString kCallTitle;

    // The call facility of this run.
    static Telephone &shared();

    // The "tel:" URL of `number`, the number percent-encoded as the path (a number with spaces,
    // "#" or "?" stays one number); an empty URL for an empty number.
    [[nodiscard]] static QUrl telUrl(const QString &number);
    // The number a "tel:" URL calls, decoded; "" for any other URL.
    [[nodiscard]] static QString numberOfUrl(const QUrl &url);

    // Hands `url` to the call facility: a "tel:" URL with a number shows the call prompt. False
    // (and nothing shown) for any other URL or without a call facility. Every URL is recorded.
    bool openUrl(const QUrl &url);
    // Whether `url` would show the call prompt.
    [[nodiscard]] bool canOpenUrl(const QUrl &url) const;

    // Whether the phone can place calls (true unless a test says otherwise).
    [[nodiscard]] bool hasCallFacility() const { return m_hasCallFacility; }
    // Gives the phone a call facility or takes it away (tests).
    void setHasCallFacility(bool has) { m_hasCallFacility = has; }

    // Every URL handed to openUrl, in order.
    [[nodiscard]] QList<QUrl> openedUrls() const { return m_openedUrls; }
    // The numbers the user chose to call in the prompt, in order.
    [[nodiscard]] QStringList placedCalls() const { return m_placedCalls; }
    // Forgets what was recorded and gives the call facility back (tests).
    void reset();

private:
    Telephone() = default;

    bool m_hasCallFacility = true;
    QList<QUrl> m_openedUrls;
    QStringList m_placedCalls;
};
