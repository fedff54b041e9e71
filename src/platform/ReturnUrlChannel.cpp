/*
 * Routes URLs handed back by other apps into this app: deliver queues the hand-off on the event
 * loop, and deliverNow records each delivery and passes it to an installed receiver or else to the
 * application's open-URL entry.
 */
#include "platform/ReturnUrlChannel.h"

#include "platform/Application.h"

#include <QCoreApplication>
#include <QTimer>

ReturnUrlChannel &ReturnUrlChannel::shared()
{
    // A function-local static, built on first use and shared by every caller for the rest of the
    // run.
    static ReturnUrlChannel channel;
    return channel;
}

void ReturnUrlChannel::setReceiver(Receiver receiver)
{
    m_receiver = std::move(receiver);
}

void ReturnUrlChannel::deliver(const QUrl &url, const QString &sourceApplication)
{
    // The other app answers after control came back to us, never inside the call that started it.
    QTimer::singleShot(0, QCoreApplication::instance(), [url, sourceApplication] {
        // The lambda captures url and sourceApplication by value because the caller's references
        // may be gone before this queued call runs.
        ReturnUrlChannel::shared().deliverNow(url, sourceApplication);
    });
}

void ReturnUrlChannel::deliverNow(const QUrl &url, const QString &sourceApplication)
{
    // Recorded before dispatch, so deliveries() lists the URL whichever side handles it.
    m_deliveries.append({url, sourceApplication});
    if (m_receiver)
        m_receiver(url, sourceApplication);
    else
        Application::shared().openUrl(url, sourceApplication);
}

QList<ReturnUrlChannel::Delivery> ReturnUrlChannel::deliveries() const
{
    return m_deliveries;
}

void ReturnUrlChannel::clearDeliveries()
{
    m_deliveries.clear();
}
