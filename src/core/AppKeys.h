#pragma once

#include <QString>

// Every name the client keeps something under or broadcasts by, spelled once: the user-default
// keys, the notification names and the app's own URL scheme. The values are what installed
// clients already hold in their defaults and what the payment apps return to, so they never change.
class AppKeys
{
public:
    // User defaults.

    // The name of the city the lists and searches are for.
    static inline const QString kSelectCity = QStringLiteral("select_city");
    // The name of the city the home bar shows (may differ from the chosen one until confirmed).
    static inline const QString kSelectCityDis = QStringLiteral("select_city_dis");
    // The phone number of the last user who signed in.
    static inline const QString kUserPhone = QStringLiteral("user_phone");
    // The signed-in user's avatar as JPEG data.
    static inline const QString kHeaderImage = QStringLiteral("headerImage_now");
    // The last answer text of the templates request.
    static inline const QString kTemplates = QStringLiteral("templates");
    // The last answer text of the search-types request.
    static inline const QString kSearchTypes = QStringLiteral("SearchTypes");
    // The version of the area data held in the area database.
    static inline const QString kAreaVersion = QStringLiteral("area_version");
    // The highest area id held in the area database.
    static inline const QString kLastAreaId = QStringLiteral("last_area_id");
    // Set once the first launch has stored the default city.
    static inline const QString kIsLaunched = QStringLiteral("isLaunched");
    // The device id, kept here when the secret store cannot keep it.
    static inline const QString kDeviceId = QStringLiteral("device_id");
    // The search history's keywords, newest first.
    static inline const QString kSearchKeyWords = QStringLiteral("searchKeyWords");
    // The names of the cities chosen last on the area selection page, newest first.
    static inline const QString kRecordCity = QStringLiteral("record_city");
    // The ids of the cities chosen last on the city picker, newest first.
    static inline const QString kCommonCitys = QStringLiteral("VDCityPickerCommonCityArray");
    // The money requests whose outcome is open or not found yet, by user, with what their looks
    // search for: kept until their looks end, so a restart neither forgets nor repeats them.
    static inline const QString kMoneyOutcomes = QStringLiteral("money_outcomes");

    // Notification names.

    // The chosen city changed.
    static inline const QString kCityChangedNotification = QStringLiteral("city_changed_noti");
    // A payment has succeeded, its object the payment's reference (a QString); the pay page
    // whose latest channel payment that is observes it.
    static inline const QString kPaySuccessNotification = QStringLiteral("pay_success_noti");
    // The user is signed out locally; the personal tab resets its avatar.
    static inline const QString kChangeHeaderNotification = QStringLiteral("changeHeader_now");
    // The kept avatar changed; the same name as its user default, as the client has always posted it.
    static inline const QString kHeaderImageNotification = kHeaderImage;
    // A tab of a segment bar was tapped (the button is the notice's object).
    static inline const QString kSelectVCNotification = QStringLiteral("SelectVC");
    // The home page's turning strips start their timers again.
    static inline const QString kAddTimerNotification = QStringLiteral("addTimer");
    // The home page's turning strips stop their timers.
    static inline const QString kRemoveTimerNotification = QStringLiteral("removeTimer");
    // The request layer's server root is switched; the new root is the notice's "type".
    static inline const QString kChangeBaseUrlNotification = QStringLiteral("changeBaseUrl");
    // The nearby bar's search field began editing.
    static inline const QString kBeginEditNotification = QStringLiteral("beginEdit");
    // The nearby bar's search field ended editing.
    static inline const QString kEndEditNotification = QStringLiteral("endEdit");
    // The home bar's search field began editing.
    static inline const QString kMainBeginEditNotification = QStringLiteral("MainBeginEdit");
    // The home bar's search field ended editing.
    static inline const QString kMainEndEditNotification = QStringLiteral("MainEndEdit");

    // The app's own URL scheme, through which the payment apps reopen it.
    static inline const QString kReturnScheme = QStringLiteral("pppmmmqqq");

    AppKeys() = delete;
};
