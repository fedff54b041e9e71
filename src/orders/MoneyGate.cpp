#include "orders/MoneyGate.h"

#include "orders/MoneyOutcomeStore.h"

#include "model/GlobalData.h"
#include "model/UserInfoModel.h"

#include <QTimer>

#include <algorithm>

MoneyGate &MoneyGate::shared()
{
    GlobalData *global = GlobalData::sharedInstance();
    auto *gate = global->findChild<MoneyGate *>(kObjectName, Qt::FindDirectChildrenOnly);
    return gate ? *gate : *new MoneyGate(global);
}

MoneyGate::MoneyGate(QObject *parent)
    : QObject(parent)
{
    setObjectName(kObjectName);
    restore();
    connect(GlobalData::sharedInstance(), &GlobalData::selfInfoChanged, this, &MoneyGate::resumeSignedInUser);
    // Whoever asked for the gate is not interrupted by what the last run left to do.
    QTimer::singleShot(0, this, &MoneyGate::resumeSignedInUser);
}

void MoneyGate::restore()
{
    const MoneyOutcomeStore::Document document = MoneyOutcomeStore::load();
    for (const QJsonValue &saved : document.followed) {
        if (MoneyOutcomeCheck *check = MoneyOutcomeCheck::restored(saved.toObject(), this))
            m_followed.append(check);
    }
    for (const QJsonValue &saved : document.known) {
        if (const auto known = MoneyOutcomeStore::knownFromJson(saved.toObject()))
            m_known[known->first].append(known->second);
    }
}

void MoneyGate::resumeSignedInUser()
{
    const QString user = signedInUserKey();
    if (user.isEmpty())
        return;
    for (MoneyOutcomeCheck *check : followedOf(user))
        check->resume();
}

QString MoneyGate::userKeyOf(const UserInfoModel &user)
{
    return user.userName().isEmpty() ? user.phone() : user.userName();
}

QString MoneyGate::signedInUserKey()
{
    GlobalData *global = GlobalData::sharedInstance();
    const std::optional<UserInfoModel> user = global->selfInfo();
    return user && global->isSignedIn() ? userKeyOf(*user) : QString();
}

MoneyOutcomeCheck *MoneyGate::openCheck() const
{
    for (MoneyOutcomeCheck *check : followedOf(signedInUserKey())) {
        if (check->isOpen())
            return check;
    }
    return nullptr;
}

QList<MoneyOutcomeCheck *> MoneyGate::followedOf(const QString &userKey) const
{
    QList<MoneyOutcomeCheck *> found;
    if (userKey.isEmpty())
        return found;
    for (const QPointer<MoneyOutcomeCheck> &check : m_followed) {
        if (check && check->userKey() == userKey)
            found.append(check);
    }
    return found;
}

QList<MoneyOutcomeVerdict::Known> MoneyGate::knownBeside(const MoneyOutcomeCheck *check) const
{
    return check ? m_known.value(check->userKey()) : QList<MoneyOutcomeVerdict::Known>();
}

MoneyOutcomeCheck *MoneyGate::begin(MoneyOutcomeCheck::Kind kind, BaseViewController *screen)
{
    const QString user = signedInUserKey();
    if (user.isEmpty() || openCheck())
        return nullptr;
    return new MoneyOutcomeCheck(kind, user, screen);
}

bool MoneyGate::admit(MoneyOutcomeCheck *check)
{
    if (!check || check->userKey().isEmpty())
        return false;
    const QList<MoneyOutcomeCheck *> followed = followedOf(check->userKey());
    if (followed.contains(check))
        return true;
    for (MoneyOutcomeCheck *other : followed) {
        if (other->isOpen())
            return false;
    }
    // Requests not found stay followed beside the new one: either may still turn up.
    m_followed.append(check);
    // From here on the request may move money: it is followed whatever the user does next.
    check->setParent(this);
    return true;
}

void MoneyGate::noteMoved(MoneyOutcomeCheck *check)
{
    if (!check)
        return;
    const QList<MoneyOutcomeCheck *> followed = followedOf(check->userKey());
    // Only what another followed request may be judged beside is worth knowing.
    if (std::any_of(followed.cbegin(), followed.cend(), [check](MoneyOutcomeCheck *other) { return other != check; }))
        m_known[check->userKey()].append(MoneyOutcomeVerdict::Known{check->before(), check->trace()});
}

void MoneyGate::release(MoneyOutcomeCheck *check)
{
    if (!check)
        return;
    m_followed.removeAll(QPointer<MoneyOutcomeCheck>(check));
    m_followed.removeAll(QPointer<MoneyOutcomeCheck>());
    // Once nothing of the user is followed, what their other requests left proves nothing more.
    if (followedOf(check->userKey()).isEmpty())
        m_known.remove(check->userKey());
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
        document.followed.append(check->saved());
        users.insert(check->userKey());
    }
    for (auto it = m_known.cbegin(); it != m_known.cend(); ++it) {
        if (!users.contains(it.key()))
            continue;
        for (const MoneyOutcomeVerdict::Known &known : it.value())
            document.known.append(MoneyOutcomeStore::knownToJson(it.key(), known));
    }
    MoneyOutcomeStore::save(document);
}
