#include "orders/MoneyGate.h"

#include "model/GlobalData.h"
#include "model/UserInfoModel.h"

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
    MoneyOutcomeCheck *check = lastCheckOf(signedInUserKey());
    return check && check->isOpen() ? check : nullptr;
}

MoneyOutcomeCheck *MoneyGate::lastCheckOf(const QString &userKey) const
{
    return userKey.isEmpty() ? nullptr : m_last.value(userKey).data();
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
    MoneyOutcomeCheck *last = lastCheckOf(check->userKey());
    if (last == check)
        return true;
    if (last && last->isOpen())
        return false;
    // A request that was not found is now older than what the new one's reading knows.
    if (last)
        last->deleteLater();
    m_last.insert(check->userKey(), check);
    // From here on the request may move money: it is followed whatever the user does next.
    check->setParent(this);
    return true;
}

void MoneyGate::release(MoneyOutcomeCheck *check)
{
    if (!check)
        return;
    if (lastCheckOf(check->userKey()) == check)
        m_last.remove(check->userKey());
    check->deleteLater();
}
