#include "platform/TransferDeadline.h"

#include "platform/Timer.h"

#include <QNetworkReply>
#include <QTimer>

#include <algorithm>

void TransferDeadline::arm(QNetworkReply *reply, double seconds)
{
    if (!reply)
        return;
    // The timer runs on the reply's own thread (the object-storage worker's, for its transfers)
    // and is deleted with it. A precise timer: a coarse one (Qt's choice from two seconds on) may
    // end the transfer up to 5% before its time.
    QTimer::singleShot(std::max(1000, Timer::scaledMilliseconds(seconds)), Qt::PreciseTimer, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
}

