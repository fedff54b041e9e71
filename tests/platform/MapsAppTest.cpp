#include "platform/MapsApp.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(MapsAppTest, ThePanelNamesTheRouteFromTheUserToThePlaceByCar)
{
    MapItem here;
    here.isCurrentLocation = true;
    MapItem store;
    store.coordinate = QGeoCoordinate(35.04359, 118.401867);
    store.name = QStringLiteral("临沂市沂蒙路80号");
    // The current-location item is shown by name alone. The place is shown with its coordinates to
    // six decimals, so 35.04359 appears as 35.043590.
    EXPECT_EQ(LocalMapsApp::describe(MapsHandOff{{here, store}, MapsApp::kDirectionsModeDriving, true}),
              QStringLiteral("从 我的位置 到 临沂市沂蒙路80号（35.043590, 118.401867） · 驾车 · 显示路况"));
}

TEST(MapsAppTest, AnOpenedMapUrlIsShownWholeInLinesByItsParts)
{
    const QString url = QStringLiteral("baidumap://map/direction?origin=35.06436700,118.35820200"
                                       "&destination=35.06351100,118.35876030&&mode=driving");
    const QString text = LocalMapsApp::describeUrl(QUrl(url));
    // Each separator and key, with any repeated ampersand, takes a line of its own, and each value
    // takes the line after it.
    EXPECT_EQ(text.split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("baidumap://map/direction"), QStringLiteral("?origin="),
                           QStringLiteral("35.06436700,118.35820200"), QStringLiteral("&destination="),
                           QStringLiteral("35.06351100,118.35876030"), QStringLiteral("&&mode="), QStringLiteral("driving")}));
    EXPECT_EQ(QString(text).remove(QLatin1Char('\n')), url) << "nothing of the URL is lost";
}

} // namespace
