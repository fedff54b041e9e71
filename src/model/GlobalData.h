#pragma once

#include "model/SearchTypeModel.h"
#include "model/UserInfoModel.h"
#include "platform/ViewController.h"

#include <QByteArray>
#include <QDateTime>
#include <QGeoCoordinate>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// The one shared state of the running client: the signed-in user, the located city and the
// device's last position, the five home categories with their templates, and the page to go
// back to after a payment. It also answers the current city's name and area id.
// Everything but the signed-in user is for the GUI thread only.
class GlobalData : public QObject
{
    Q_OBJECT
public:
    // The city used when none is chosen or the chosen one is unknown.
    static const QString kDefaultCityName;
    // The day the fifth home category switched to its later items, read as "dd-MM-yyyy".
    static const QString TemplateSwitchDate;

    // The one instance, made on first use and kept for the rest of the run.
    static GlobalData *sharedInstance();

    // A fresh state whose home categories are built as at `now` (tests make their own; the
    // client uses sharedInstance()).
    explicit GlobalData(const QDateTime &now = QDateTime::currentDateTime(), QObject *parent = nullptr);
    ~GlobalData() override;

    // The signed-in user, or nothing when signed out (safe from any thread).
    [[nodiscard]] std::optional<UserInfoModel> selfInfo() const;
    // Sets the signed-in user, or nothing at sign-out.
    void setSelfInfo(const std::optional<UserInfoModel> &selfInfo);
    // Merges a later user object into the signed-in user; false when nobody is signed in.
    bool updateSelfInfo(const QJsonObject &dic);
    // Merges an answer into the signed-in user only while `isOwner` says the answer is theirs
    // (AnswerOwner), checked under the same lock; whether it merged.
    bool updateSelfInfoIf(const QJsonObject &dic, const std::function<bool(const UserInfoModel &user)> &isOwner);
    // Whether a user is signed in: one is held and has a non-empty session id.
    [[nodiscard]] bool isSignedIn() const;
    // The session signed in now ("" when nobody is).
    [[nodiscard]] QString signedInSessionId() const;
    // The key of the user signed in now (UserInfoModel::userKey; "" when nobody is).
    [[nodiscard]] QString signedInUserKey() const;

    // The city name found by locating the device, or "" before that.
    [[nodiscard]] QString locationCity() const { return m_locationCity; }
    // Sets the located city name.
    void setLocationCity(const QString &locationCity) { m_locationCity = locationCity; }
    // The device's last position (WGS-84); invalid before the first fix.
    [[nodiscard]] QGeoCoordinate userLocation() const { return m_userLocation; }
    // Sets the device's last position.
    void setUserLocation(const QGeoCoordinate &userLocation) { m_userLocation = userLocation; }

    // The five home categories in display order, with the template ids and items merged in.
    [[nodiscard]] QList<SearchTypeModel> &defaultTypeList() { return m_defaultTypeList; }
    // The five home categories in display order.
    [[nodiscard]] const QList<SearchTypeModel> &defaultTypeList() const { return m_defaultTypeList; }
    // Replaces the home categories.
    void setDefaultTypeList(const QList<SearchTypeModel> &list) { m_defaultTypeList = list; }

    // The page to go back to after a payment; nothing once that page has gone away.
    [[nodiscard]] ViewController *popToAfterPayVC() const;
    // Registers the page to go back to after a payment (held weakly).
    void setPopToAfterPayVC(ViewController *controller);

    // The first category of the list with exactly that name, or nullptr.
    [[nodiscard]] static SearchTypeModel *getInfoWithName(const QString &name, QList<SearchTypeModel> &list);
    // Whether the area database has an area with exactly that name.
    [[nodiscard]] static bool cityExist(const QString &cityName);
    // The chosen city ("select_city") when present, else the default city.
    [[nodiscard]] static QString getCurrentCityName();
    // The area id of the current city, else of the default city, else "".
    [[nodiscard]] static QString getCurrentCityId();

    // 4 September 2016, 00:00 in the device's time zone.
    [[nodiscard]] static QDateTime templateSwitchMoment();
    // Whether `now` is later than the switch date (the later template items apply).
    [[nodiscard]] static bool isPastTemplateSwitchDate(const QDateTime &now = QDateTime::currentDateTime());
    // The built-in templates answer for `now`: the later or the earlier variant.
    [[nodiscard]] static QByteArray builtInTemplates(const QDateTime &now);

signals:
    // Someone signed in or out (setSelfInfo); a merge into the signed-in user tells nothing.
    void selfInfoChanged();

private:
    void buildDefaultTypeList();
    void mergeTemplates(const QByteArray &text);

    mutable QMutex m_selfInfoMutex;
    std::optional<UserInfoModel> m_selfInfo;
    QString m_locationCity;
    QGeoCoordinate m_userLocation;
    QList<SearchTypeModel> m_defaultTypeList;
    QPointer<ViewController> m_popToAfterPayVC;
};
