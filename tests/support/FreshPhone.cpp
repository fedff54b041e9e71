#include "support/FreshPhone.h"

#include "platform/AlipayService.h"
#include "platform/Application.h"
#include "platform/Analytics.h"
#include "platform/AppSettings.h"
#include "platform/CookieStore.h"
#include "platform/CrashReporter.h"
#include "platform/Geocoder.h"
#include "platform/Hud.h"
#include "platform/ImageCache.h"
#include "platform/ImagePicker.h"
#include "platform/ImagePickerCameraAccess.h"
#include "platform/ImagePickerLibrary.h"
#include "platform/Keychain.h"
#include "platform/LocationManager.h"
#include "platform/MapsApp.h"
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

#include <QImage>

#include <memory>

namespace FreshPhone {

void resetStandIns()
{
    UserDefaults::standard().resetAll();
    AppSettings::shared().reload();
    // A new in-memory key chain replaces the shared one, so nothing an earlier test stored can be
    // read back.
    Keychain::setShared(std::make_unique<MemoryKeychain>());
    CookieStore::shared()->clear();
    // Both the memory and the disk layers of the picture cache are emptied.
    ImageCache::shared().clearMemory();
    ImageCache::shared().clearDisk();
    Application::shared().reset();
    // No maps app is installed any more, and the local one forgets what it was asked.
    MapsApp::setShared(nullptr);
    LocalMapsApp::instance().reset();
    PushService::shared().reset();
    AlipayService::shared().reset();
    UnionPayService::shared().reset();
    WeChatApi::shared().reset();
    ShareService::shared().reset();
    Analytics::shared().reset();
    CrashReporter::shared().reset();
    Telephone::shared().reset();
    // The receiver is dropped and the deliveries still waiting are cleared, so no return URL
    // reaches the next test.
    ReturnUrlChannel::shared().setReceiver(nullptr);
    ReturnUrlChannel::shared().clearDeliveries();
    // Camera permission is back to not yet asked, with a camera present.
    ImagePickerCameraAccess::shared().setStatus(ImagePickerCameraAccess::Status::NotDetermined);
    ImagePickerCameraAccess::shared().setCameraAvailable(true);
    ImagePickerLibrary::shared().setAssets(std::nullopt);
    // An empty image, so no camera picture is scripted.
    ImagePicker::setNextCameraImage(QImage());
    QrScanner::setScriptedResult(std::nullopt);
    SpeechRecognizerDialog::reset();
    LocationManager::resetSimulation();
    Geocoder::setScriptedAnswer(std::nullopt);
    Reachability::shared().setReachableOverride(std::nullopt);
    Hud::clearShownTexts();
    Toast::clearShownTexts();
}

} // namespace FreshPhone
