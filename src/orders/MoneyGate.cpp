#include "orders/MoneyGate.h"

#include "orders/MoneyOutcomeStore.h"

#include "core/BaseViewController.h"
#include "model/GlobalData.h"
#include "model/UserInfoModel.h"
#include "platform/PaymentSandbox.h"

#include <QSet>
#include <QTimer>

#include <algorithm>

MoneyGate *MoneyGate::start()
{
    MoneyGate *gate = running();
    return gate ? gate : new MoneyGate(GlobalData::sharedInstance());
}

MoneyGate *MoneyGate::running()
{
    return GlobalData::sharedInstance()->findChild<MoneyGate *>(kObjectName, Qt::FindDirectChildrenOnly);
}

MoneyGate::MoneyGate(QObject *parent)
    : QObject(parent)
{
    setObjectName(kObjectName);
    restore();
    // No sheet's notice goes unless the gate follows that sheet for the user signed in now; once
    // the gate is gone nothing vouches for a sheet, so none goes.
    QPointer<MoneyGate> gate(this);
    PaymentSandbox::setNoticeGate([gate](const QString &prepayId) { return gate && gate->mayNotice(prepayId); });
    // The client's start is not interrupted by what the last run left to do: the checks read
    // back see who is signed in on the next turn.
    QTimer::singleShot(0, this, [this] {
        for (const QPointer<MoneyOutcomeCheck> &check : QList(m_followed)) {
            if (check)
                check->sessionChanged();
        }
    });
}

void MoneyGate::restore()
{
    const MoneyOutcomeStore::Document document = MoneyOutcomeStore::load();
    for (const MoneyOutcomeStore::Record &record : document.followed) {
        if (MoneyOutcomeCheck *check = MoneyOutcomeCheck::restored(this, record))
            m_followed.append(check);
    }
    m_known = document.known;
}

MoneyOutcomeCheck *MoneyGate::openCheck() const
{
    for (MoneyOutcomeCheck *check : followedOf(AnswerOwner::signedInNow())) {
        if (check->isOpen())
            return check;
    }
    return nullptr;
}

QList<MoneyOutcomeCheck *> MoneyGate::followedOf(const AnswerOwner &owner) const
{
    QList<MoneyOutcomeCheck *> found;
    if (owner.userKey().isEmpty())
        return found;
    for (const QPointer<MoneyOutcomeCheck> &check : m_followed) {
        if (check && check->owner().isSameUser(owner) && check->stage() != MoneyOutcomeStages::Stage::Done)
            found.append(check);
    }
    return found;
}

QList<MoneyOutcomeVerdict::Known> MoneyGate::knownBeside(const MoneyOutcomeCheck *check) const
{
    return check ? m_known.value(check->userKey()) : QList<MoneyOutcomeVerdict::Known>();
}

QList<MoneyOutcomeVerdict::Known> MoneyGate::pendingBeside(const MoneyOutcomeCheck *check) const
{
    QList<MoneyOutcomeVerdict::Known> pending;
    if (!check)
        return pending;
    // Only a request that went (or whose notice did) can have left an entry: a sheet nobody chose on left none.
    for (MoneyOutcomeCheck *other : followedOf(check->owner())) {
        if (other != check && MoneyOutcomeStages::mayHaveMoved(other->stage()))
            pending.append(MoneyOutcomeVerdict::Known{other->before(), other->trace()});
    }
    return pending;
}

MoneyOutcomeCheck *MoneyGate::begin(MoneyOutcomeCheck::Kind kind, BaseViewController *screen)
{
    const AnswerOwner user = AnswerOwner::signedInNow();
    if (user.userKey().isEmpty() || openCheck())
        return nullptr;
    return new MoneyOutcomeCheck(this, kind, user, screen);
}

bool MoneyGate::mayGo(const MoneyOutcomeCheck *check) const
{
    if (!check || check->userKey().isEmpty())
        return false;
    return !anyOtherDoes(check, MoneyOutcomeStages::Event::OtherRequestStarting, MoneyOutcomeStages::Action::HoldBack);
}

bool MoneyGate::anyOtherDoes(const MoneyOutcomeCheck *check, MoneyOutcomeStages::Event event, MoneyOutcomeStages::Action action) const
{
    const QList<MoneyOutcomeCheck *> followed = followedOf(check->owner());
    return std::any_of(followed.cbegin(), followed.cend(), [&](const MoneyOutcomeCheck *other) {
        return other != check && (MoneyOutcomeStages::next(other->stage(), event).actions & action);
    });
}

void MoneyGate::admit(MoneyOutcomeCheck *check)
{
    if (!check || m_followed.contains(QPointer<MoneyOutcomeCheck>(check)))
        return;
    // Requests not found stay followed beside the new one: either may still turn up.
    m_followed.append(check);
    // From here on the request may move money: it is followed whatever the user does next.
    check->setParent(this);
}

void MoneyGate::tellOthers(const MoneyOutcomeCheck *check, MoneyOutcomeStages::Event event)
{
    for (MoneyOutcomeCheck *other : followedOf(check->owner())) {
        if (other != check)
            other->handle(event);
    }
}

void MoneyGate::noteMoved(MoneyOutcomeCheck *check)
{
    if (!check)
        return;
    // Only what another followed request may be judged beside is worth knowing.
    if (anyOtherDoes(check, MoneyOutcomeStages::Event::OtherRequestMoved, MoneyOutcomeStages::Action::NoteMoved))
        m_known[check->userKey()].append(MoneyOutcomeVerdict::Known{check->before(), check->trace()});
    tellOthers(check, MoneyOutcomeStages::Event::OtherRequestMoved);
}

void MoneyGate::release(MoneyOutcomeCheck *check)
{
    if (!check)
        return;
    m_followed.removeAll(QPointer<MoneyOutcomeCheck>(check));
    m_followed.removeAll(QPointer<MoneyOutcomeCheck>());
    // Once nothing of the user is followed, what their other requests left proves nothing more.
    if (followedOf(check->owner()).isEmpty())
        m_known.remove(check->userKey());
    else
        tellOthers(check, MoneyOutcomeStages::Event::OtherRequestEnded);
    save();
    check->deleteLater();
}

void MoneyGate::save()
{
    MoneyOutcomeStore::Document document;
    QSet<QString> users;
    for (const QPointer<MoneyOutcomeCheck> &check : m_followed) {
        if (!check || !check->isKept())
            continue;
        document.followed.append(check->record());
        users.insert(check->userKey());
    }
    for (auto it = m_known.cbegin(); it != m_known.cend(); ++it) {
        if (users.contains(it.key()))
            document.known.insert(it.key(), it.value());
    }
    MoneyOutcomeStore::save(document);
}

bool MoneyGate::mayNotice(const QString &prepayId) const
{
    return std::any_of(m_followed.cbegin(), m_followed.cend(),
                       [&prepayId](const QPointer<MoneyOutcomeCheck> &check) { return check && check->mayNotice(prepayId); });
}

void MoneyGate::sessionIsExpire(QObject *)
{
    // The request layer tells only the expiry of the session signed in now: its user is signed
    // out and asked to sign in again, over whatever screen shows.
    BaseViewController::signOutForExpiredSession();
}
