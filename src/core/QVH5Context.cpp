/*
 * Keeps one process-wide QVH5Context in a function-local static, created empty on first use.
 * install replaces it whole, and the static helpers read through its callbacks, giving "" or doing
 * nothing while a callback is unset.
 */
#include "core/QVH5Context.h"

namespace {
QVH5Context &installed()
{
    static QVH5Context context;
    return context;
}
} // namespace

void QVH5Context::install(QVH5Context context)
{
    installed() = std::move(context);
}

const QVH5Context &QVH5Context::current()
{
    return installed();
}

QString QVH5Context::currentSessionId()
{
    return installed().sessionId ? installed().sessionId() : QString();
}

QString QVH5Context::currentInviterId()
{
    return installed().inviterId ? installed().inviterId() : QString();
}

void QVH5Context::registerPopToAfterPayVC(ViewController *controller)
{
    if (installed().setPopToAfterPayVC)
        installed().setPopToAfterPayVC(controller);
}
