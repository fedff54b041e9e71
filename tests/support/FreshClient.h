#pragma once

// The client as a fresh install finds it, pointed at a test's server. Header-only: it reaches the
// request layer and the signed-in state, which the test programs of the lower folders (the
// platform's) do not link.

#include "support/FreshPhone.h"

#include "model/GlobalData.h"
#include "net/BaseNetApi.h"
#include "net/OSSManager.h"
// The stand-ins' own headers come with this one: screen tests script them through it.
#include "platform/AlipayService.h"
#include "platform/Analytics.h"
#include "platform/AppSettings.h"
#include "platform/CookieStore.h"
#include "platform/CrashReporter.h"
#include "platform/Geocoder.h"
#include "platform/Hud.h"
#include "platform/ImagePicker.h"
#include "platform/ImagePickerCameraAccess.h"
#include "platform/ImagePickerLibrary.h"
#include "platform/Keychain.h"
#include "platform/LocationManager.h"
#include "platform/MemoryKeychain.h"
#include "platform/PushService.h"
#include "platform/QrScanner.h"
#include "platform/Reachability.h"
#include "platform/ReturnUrlChannel.h"
#include "platform/ShareService.h"
#include "platform/SpeechRecognizerDialog.h"
#include "platform/Telephone.h"
#include "platform/Toast.h"
#include "platform/UnionPayService.h"
#include "platform/UserDefaults.h"
#include "platform/WeChatApi.h"

#include <QGeoCoordinate>
#include <QImage>
#include <QString>

#include <memory>

namespace FreshClient {

// Every stand-in of the phone back to a new install's (FreshPhone), nobody signed in, no position
// or located city known, no page to go back to after a payment, no money request followed up,
// and the home categories built from no stored templates.
inline void resetStandIns()
{
    FreshPhone::resetStandIns();
    GlobalData *global = GlobalData::sharedInstance();
    global->setSelfInfo(std::nullopt);
    global->setUserLocation(QGeoCoordinate());
    global->setLocationCity(QString());
    global->setPopToAfterPayVC(nullptr);
    // The money requests a test left open are followed up no more: the next test starts with
    // none. The gate (in the orders library, which not every test program links) lives below
    // the shared state under its object name.
    delete global->findChild<QObject *>(QStringLiteral("moneyGate"), Qt::FindDirectChildrenOnly);
    // Built after the user defaults were emptied, so no templates a test stored are merged in.
    global->setDefaultTypeList(GlobalData().defaultTypeList());
}

// Sends the client's requests to `apiBaseUrl` (plain http allowed, as a local server speaks it),
// in the request layer and in the settings the client reads its server from.
inline void pointAt(const QString &apiBaseUrl)
{
    BaseNetApi::setAllowInsecureHttp(true);
    BaseNetApi::setBaseUrl(apiBaseUrl);
    AppSettings::shared().setValue(AppSettings::kBaseUrl, apiBaseUrl);
}

// pointAt, and the object storage (avatars, pictures) at the storage route of the same server.
inline void pointWithStorageAt(const QString &apiBaseUrl)
{
    pointAt(apiBaseUrl);
    AppSettings::shared().setValue(OSSManager::kEndpointSetting, QString());
    OSSManager::sharedManager()->initOSSClientWithEndPoint(OSSManager::endpointFromSettings());
}

// A new install pointed at `apiBaseUrl`: what a screen test starts from.
inline void startAt(const QString &apiBaseUrl)
{
    resetStandIns();
    pointAt(apiBaseUrl);
}

} // namespace FreshClient
