#include "platform/SystemKeychain.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcKeychain, "pmq.keychain")

namespace {

// Sentinel for a job that did not answer in time.
constexpr int kTimedOut = -1;

struct JobResult
{
    int error = kTimedOut;
    QString errorText;
    QByteArray data;
};

// Starts the job and waits for its answer; a job that times out is left to finish (and delete
// itself) on its own, its answer no longer awaited.
template<typename Job>
JobResult runJob(Job *job, int timeoutMs, bool wantsData)
{
    JobResult result;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *finished) {
        result.error = finished->error();
        result.errorText = finished->errorString();
        if (wantsData && finished->error() == QKeychain::NoError)
            result.data = static_cast<QKeychain::ReadPasswordJob *>(finished)->binaryData();
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (result.error == kTimedOut)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

} // namespace

SystemKeychain::SystemKeychain(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

Keychain::Status SystemKeychain::finish(int error, const QString &errorText)
{
    switch (error) {
    case QKeychain::NoError:
        return Status::Ok;
    case QKeychain::EntryNotFound:
        return Status::NotFound;
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
    case QKeychain::CouldNotDeleteEntry:
        return Status::Failed;
    default:
        break;
    }
    // No backend, no session bus, no answer: there is no secret store to talk to. Say so once;
    // the error text names the backend's trouble and never carries an item's data.
    if (!m_unavailable.exchange(true)) {
        qCWarning(lcKeychain).noquote()
            << "no secret store available, passwords will not be remembered:"
            << (error == kTimedOut ? QStringLiteral("no answer") : errorText);
    }
    return Status::Unavailable;
}

Keychain::Status SystemKeychain::write(const QString &service, const QString &account, const QByteArray &data)
{
    if (m_unavailable)
        return Status::Unavailable;
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    job->setBinaryData(data);
    const JobResult result = runJob(job, m_timeoutMs, false);
    return finish(result.error, result.errorText);
}

Keychain::Status SystemKeychain::read(const QString &service, const QString &account, QByteArray &data)
{
    if (m_unavailable)
        return Status::Unavailable;
    auto *job = new QKeychain::ReadPasswordJob(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    const JobResult result = runJob(job, m_timeoutMs, true);
    const Status status = finish(result.error, result.errorText);
    if (status == Status::Ok)
        data = result.data;
    return status;
}

Keychain::Status SystemKeychain::remove(const QString &service, const QString &account)
{
    if (m_unavailable)
        return Status::Unavailable;
    auto *job = new QKeychain::DeletePasswordJob(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    const JobResult result = runJob(job, m_timeoutMs, false);
    return finish(result.error, result.errorText);
}
