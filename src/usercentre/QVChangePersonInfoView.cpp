/*
 * Shows the signed-in user's profile as a table of one-row sections, and acts as the table's own
 * data source and delegate. Each dequeued cell is filled again from `GlobalData`'s `selfInfo()`,
 * so `refreshView`'s reload picks up any change; with nobody signed in a default `UserInfoModel`
 * fills the rows. Taps on rows up to the phone row send their section number to the weakly held
 * `pushToDetail`. The logout row's signal opens a confirmation alert, whose second button starts
 * `LogoutService` and then emits `loggedOut`.
 */
#include "usercentre/QVChangePersonInfoView.h"

#include "usercentre/QVChangePersonInfoCell.h"
#include "usercentre/QVChangePersonInfoPortaitCell.h"

#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "model/GlobalData.h"
#include "net/LogoutService.h"
#include "platform/Alert.h"
#include "platform/Dispatch.h"
#include "platform/Screen.h"
#include "platform/TableView.h"



QVChangePersonInfoView::QVChangePersonInfoView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("changePersonInfoView"));
    // The row height scales with screen width: 50 on a 375 screen, 55.2 on a 414 one.
    m_cellHeight = Screen::width() / 375.0 * 50.0;
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("personInfoTable"));
    // The table spans the screen's width and stops 75 points above the screen's bottom.
    m_tableView->setGeometry(0, 0, Screen::width(), Screen::height() - 75);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // The data source and delegate are set above, so this first load can query them.
    m_tableView->reloadData();
}

void QVChangePersonInfoView::setDelegate(pushToDetail *delegate)
{
    m_delegate = delegate;
}

void QVChangePersonInfoView::refreshView()
{
    // The reload is queued to the GUI thread with this view as context, so callers on any thread
    // get the same deferred reload.
    Dispatch::mainAsync(this, [this] { m_tableView->reloadData(); });
}

QString QVChangePersonInfoView::maskedPhone(const QString &phone)
{
    // An absent or empty phone shows as an empty string.
    if (!isNonEmptyValue(phone))
        return QString();
    // Numbers shorter than 7 characters are shown unmasked.
    if (phone.size() < 7)
        return phone;
    // Keeps the first 3 and last 4 characters and stars the rest: "12345678901" (11 chars) gives
    // "123" + 4 stars + "8901". Exactly 7 characters gives no stars.
    return phone.left(3) + QString(phone.size() - 7, QLatin1Char('*')) + phone.right(4);
}

QString QVChangePersonInfoView::sexText(const QString &sex)
{
    // Any value other than "0", the empty string included, shows "男".
    return sex == QLatin1String("0") ? QStringLiteral("女") : QStringLiteral("男");
}

int QVChangePersonInfoView::numberOfSectionsInTableView(TableView *)
{
    return SectionCount;
}

int QVChangePersonInfoView::tableViewNumberOfRowsInSection(TableView *, int)
{
    return 1;
}

TableViewCell *QVChangePersonInfoView::tableViewCellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The user is read again for every cell; with nobody signed in each field comes from a
    // default-constructed model.
    const std::optional<UserInfoModel> user = GlobalData::sharedInstance()->selfInfo();
    const UserInfoModel shown = user.value_or(UserInfoModel());
    // Only the avatar section uses the portrait cell; every other section shares
    // `QVChangePersonInfoCell` and its reuse identifier.
    if (indexPath.section == AvatarSection) {
        auto *cell = tableView->dequeueReusableCell<QVChangePersonInfoPortaitCell>(QVChangePersonInfoPortaitCell::kReuseIdentifier);
        cell->setData(shown.imgUrl());
        return cell;
    }
    auto *cell = tableView->dequeueReusableCell<QVChangePersonInfoCell>(QVChangePersonInfoCell::kReuseIdentifier);
    switch (indexPath.section) {
    case NickNameSection:
        cell->setData(QVChangePersonInfoCell::Kind::Field, QStringLiteral("昵称"), shown.nickName());
        break;
    case BirthdaySection:
        cell->setData(QVChangePersonInfoCell::Kind::Field, QStringLiteral("生日"), shown.birthday());
        break;
    case SexSection:
        cell->setData(QVChangePersonInfoCell::Kind::Field, QStringLiteral("性别"), sexText(shown.sex()));
        break;
    case EmailSection:
        cell->setData(QVChangePersonInfoCell::Kind::Field, QStringLiteral("邮箱"), shown.email());
        break;
    case AddressSection:
        cell->setData(QVChangePersonInfoCell::Kind::Field, QStringLiteral("地址"), shown.address());
        break;
    case PasswordSection:
        // The password row shows a title and no value.
        cell->setData(QVChangePersonInfoCell::Kind::Field, QStringLiteral("修改密码"));
        break;
    case PhoneSection:
        cell->setData(QVChangePersonInfoCell::Kind::Field, QStringLiteral("修改绑定手机号"), maskedPhone(shown.phone()));
        break;
    case SpacerSection:
        cell->setData(QVChangePersonInfoCell::Kind::Spacer);
        break;
    // Every section past the spacer (here only `LogoutSection`) falls through to the logout row.
    default: {
        cell->setData(QVChangePersonInfoCell::Kind::Logout);
        // A reused row keeps its connection; one is enough.
        connect(cell, &QVChangePersonInfoCell::logoutTapped, this, &QVChangePersonInfoView::logout, Qt::UniqueConnection);
        break;
    }
    }
    return cell;
}

qreal QVChangePersonInfoView::tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return m_cellHeight;
}

qreal QVChangePersonInfoView::tableViewHeightForHeaderInSection(TableView *, int section)
{
    // Each section gets a 5-point gap above it, except the logout section, which gets none.
    return section == LogoutSection ? 0 : 5;
}

QWidget *QVChangePersonInfoView::tableViewViewForHeaderInSection(TableView *, int section)
{
    if (section == LogoutSection)
        return nullptr;
    // A new gap widget, filled with the theme background, is built on each call.
    auto *gap = new QWidget;
    gap->setAutoFillBackground(true);
    Theme::styleFill(gap, Theme::background());
    return gap;
}

void QVChangePersonInfoView::tableViewDidSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // The spacer opens nothing and the logout row acts only through its button.
    if (indexPath.section > PhoneSection)
        return;
    // With no delegate set, or one already gone, the tap does nothing.
    if (pushToDetail *delegate = m_delegate.get())
        delegate->pushWithType(indexPath.section);
}

void QVChangePersonInfoView::logout()
{
    Alert *alert = Alert::show(QStringLiteral("提示"), QStringLiteral("是否确定退出？"), {QStringLiteral("取消"), QStringLiteral("确定")});
    // If no alert was shown there is nothing to wait for.
    if (!alert)
        return;
    connect(alert, &ModalChoice::buttonTapped, this, [this](int index) {
        // Index 1 is "确定"; "取消" (index 0) leaves the user signed in.
        if (index != 1)
            return;
        // The network logout starts before `loggedOut` tells the page to go.
        logOutNet();
        emit loggedOut();
    });
}

void QVChangePersonInfoView::logOutNet()
{
    LogoutService::shared()->logout();
}
