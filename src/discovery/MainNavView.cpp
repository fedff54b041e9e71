#include "discovery/MainNavView.h"

#include "discovery/NavLeftView.h"
#include "discovery/VDCity.h"
#include "discovery/VDCityPickerController.h"

#include "core/ViewAdditional.h"
#include "model/DBUtil.h"
#include "model/GlobalData.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ViewController.h"

#include <QLineEdit>
#include <QPushButton>

const QStringList MainNavView::kHotCityIds = {QStringLiteral("1538"), QStringLiteral("873"), QStringLiteral("199"),
                                               QStringLiteral("1637"), QStringLiteral("2374"), QStringLiteral("241"),
                                               QStringLiteral("1572"), QStringLiteral("1503")};

MainNavView::MainNavView(const QRect &frame, QWidget *parent)
    : SearchNavBar(frame, parent)
{
    setObjectName(QStringLiteral("mainNavView"));
    m_leftView = new NavLeftView(this);
    connect(m_leftView->addressBtn(), &QPushButton::clicked, this, &MainNavView::addressAction);
    m_leftView->msgBtn()->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: 10px; background: transparent; }"));
    setContent(m_leftView, QStringLiteral("MainBeginEdit"), QStringLiteral("MainEndEdit"));
}

void MainNavView::addressAction()
{
    m_leftView->searchField()->clearFocus();
    ViewController *controller = ViewAdditional::viewController(this);
    if (!controller)
        return;
    auto *picker = new VDCityPickerController;
    picker->setDelegate(this);
    const std::optional<AreaModel> located = DBUtil::getCityWithName(GlobalData::sharedInstance()->locationCity());
    picker->setLocationCityID(located ? located->areaID() : QString());
    picker->setHotCitys(kHotCityIds);
    picker->setNowCity(m_leftView->addressBtn()->text());
    controller->presentViewController(new NavigationController(picker), true);
}

void MainNavView::cityPickerControllerDidSelectCity(VDCityPickerController *picker, const VDCity &city)
{
    // The request city: a city that has districts, or any other city, is itself; a district
    // gives its city. A pick whose city cannot be found changes nothing.
    std::optional<QString> requestCity;
    if (!DBUtil::getAllDistrictWithCityId(city.cityID()).isEmpty()) {
        requestCity = city.cityName();
    } else if (const std::optional<AreaModel> area = DBUtil::getCityWithId(city.cityID())) {
        if (area->areaType() == QLatin1String("2")) {
            requestCity = area->areaName();
        } else if (const std::optional<AreaModel> parent = DBUtil::getCityWithId(area->parentID())) {
            requestCity = parent->areaName();
        }
    }
    if (requestCity) {
        UserDefaults::standard().setObject(city.cityName(), QStringLiteral("select_city_dis"));
        UserDefaults::standard().setObject(*requestCity, QStringLiteral("select_city"));
        NotificationCenter::defaultCenter().postNotification(QStringLiteral("city_changed_noti"));
    }
    if (picker)
        picker->dismissViewController(true);
}

void MainNavView::cityPickerControllerDidCancel(VDCityPickerController *picker)
{
    if (picker)
        picker->dismissViewController(true);
}

void MainNavView::msgAction()
{
    openMessages();
}

void MainNavView::voiceAction()
{
    startVoiceSearch();
}
