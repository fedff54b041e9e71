#pragma once

// The client as a fresh install finds it, pointed at a test's server. Header-only: it reaches the
// request layer and the signed-in state, which the test programs of the lower folders (the
// platform's) do not link.

#include "model/GlobalData.h"
#include "net/BaseNetApi.h"
#include "net/OSSManager.h"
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

// Every stand-in of the phone back to a new install's: empty user defaults, the settings as
// shipped, an empty key chain and cookie jar, nobody signed in and no position known, the push,
// payment, share, analytics, crash, telephone, camera, album, scanner, speech, location and
// network stand-ins untouched, no return URL waiting and no HUD or toast text recorded.
inline void resetStandIns()
{
    UserDefaults::standard().resetAll();
    AppSettings::shared().reload();
    Keychain::setShared(std::make_unique<MemoryKeychain>());
    CookieStore::shared()->clear();
    GlobalData::sharedInstance()->setSelfInfo(std::nullopt);
    GlobalData::sharedInstance()->setUserLocation(QGeoCoordinate());
    PushService::shared().reset();
    AlipayService::shared().reset();
    UnionPayService::shared().reset();
    WeChatApi::shared().reset();
    ShareService::shared().reset();
    Analytics::shared().reset();
    CrashReporter::shared().reset();
    Telephone::shared().reset();
    ReturnUrlChannel::shared().setReceiver(nullptr);
    ReturnUrlChannel::shared().clearDeliveries();
    ImagePickerCameraAccess::shared().setStatus(ImagePickerCameraAccess::Status::NotDetermined);
    ImagePickerCameraAccess::shared().setCameraAvailable(true);
    ImagePickerLibrary::shared().setAssets(std::nullopt);
    ImagePicker::setNextCameraImage(QImage());
    QrScanner::setScriptedResult(std::nullopt);
    SpeechRecognizerDialog::reset();
    LocationManager::resetSimulation();
    Geocoder::setScriptedAnswer(std::nullopt);
    Reachability::shared().setReachableOverride(std::nullopt);
    Hud::clearShownTexts();
    Toast::clearShownTexts();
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
