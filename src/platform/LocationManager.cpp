/*
 * Simulates the device's location service with one process-wide SimulatedPhone. Every
 * LocationManager adds itself to it on construction and removes itself on destruction. The phone
 * reads the "location" setting the first time configuredPhone() is called, and resetSimulation
 * reads it again. Authorization requests and starts queue their delegate calls through
 * tellDelegateLater, while simulateUpdate and simulateFailure report at once. reportLocations and
 * reportFailure drop anything for a stopped manager, so a queued report for a manager stopped in
 * the meantime never reaches its delegate.
 */
#include "platform/LocationManager.h"

#include "platform/AppSettings.h"
#include "platform/Dispatch.h"

#include <QDebug>
#include <QStringList>

namespace {

// The simulated phone, shared by every manager of the run.
struct SimulatedPhone
{
    // False until configuredPhone() first runs; phone() alone never reads the setting.
    bool configured = false;
    bool servicesEnabled = true;
    LocationManager::AuthorizationStatus status = LocationManager::NotDetermined;
    // The status that requestWhenInUseAuthorization moves to. Tests set it with
    // setAuthorizationAnswer.
    LocationManager::AuthorizationStatus answer = LocationManager::AuthorizedWhenInUse;
    std::optional<QGeoCoordinate> position;
    // Raw pointers, kept current only by the LocationManager constructor and destructor.
    QList<LocationManager *> managers;
};

SimulatedPhone &phone()
{
    static SimulatedPhone state;
    return state;
}

// "latitude,longitude" in degrees; nothing when the text is not that.
std::optional<QGeoCoordinate> parsePosition(const QString &text)
{
    // "35.1, 118.3" gives two parts and passes. "35.1" or "35.1,118.3,5" do not.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool latOk = false;
    bool lngOk = false;
    const double latitude = parts.at(0).trimmed().toDouble(&latOk);
    const double longitude = parts.at(1).trimmed().toDouble(&lngOk);
    const QGeoCoordinate point(latitude, longitude);
    // isValid rejects a latitude outside ±90 or a longitude outside ±180, so "95,10" is refused.
    if (!latOk || !lngOk || !point.isValid())
        return std::nullopt;
    return point;
}

void configureFromSettings(SimulatedPhone &state)
{
    state.configured = true;
    // Every field is reset before the setting is read, so resetSimulation also drops anything
    // tests set. The managers list is left as it is.
    state.status = LocationManager::NotDetermined;
    state.answer = LocationManager::AuthorizedWhenInUse;
    state.servicesEnabled = true;
    state.position = LocationManager::defaultPosition();
    const QString text = AppSettings::shared().value(LocationManager::kLocationSetting).trimmed();
    if (text.isEmpty())
        return;
    // The comparison ignores case, so "OFF" also turns the services off and leaves no position.
    if (text.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0) {
        state.servicesEnabled = false;
        state.position.reset();
        return;
    }
    if (const std::optional<QGeoCoordinate> point = parsePosition(text)) {
        state.position = point;
        return;
    }
    // Text that cannot be read keeps the default position with services on.
    qWarning().noquote() << "settings: \"location\" is not \"latitude,longitude\" or \"off\"; the default position is used";
}

SimulatedPhone &configuredPhone()
{
    SimulatedPhone &state = phone();
    if (!state.configured)
        configureFromSettings(state);
    return state;
}

} // namespace

void LocationManagerDelegate::locationManagerDidChangeAuthorizationStatus(LocationManager *, int) {}

void LocationManagerDelegate::locationManagerDidUpdateLocations(LocationManager *, const QList<QGeoCoordinate> &) {}

void LocationManagerDelegate::locationManagerDidFailWithError(LocationManager *, const QString &) {}

QGeoCoordinate LocationManager::defaultPosition()
{
    // 兰山区, the middle of 临沂市's old town.
    return QGeoCoordinate(35.0585, 118.3465);
}

LocationManager::LocationManager(QObject *parent)
    : QObject(parent)
{
    // The first manager built reads the setting.
    configuredPhone().managers.append(this);
}

LocationManager::~LocationManager()
{
    // Uses phone() so that destroying a manager never reads the setting.
    phone().managers.removeAll(this);
}

bool LocationManager::locationServicesEnabled()
{
    return configuredPhone().servicesEnabled;
}

LocationManager::AuthorizationStatus LocationManager::authorizationStatus()
{
    return configuredPhone().status;
}

LocationManagerDelegate *LocationManager::delegate() const
{
    return m_delegate.get();
}

void LocationManager::setDelegate(LocationManagerDelegate *delegate)
{
    m_delegate = delegate;
}

void LocationManager::tellDelegateLater(std::function<void(LocationManagerDelegate *)> call)
{
    // The phone reports from its own run-loop turn, never inside the caller's call.
    Dispatch::mainAsync(this, [this, call = std::move(call)] {
        // The delegate is looked up when the queued call runs, not when it was queued, so a
        // delegate cleared in between hears nothing.
        if (LocationManagerDelegate *target = delegate())
            call(target);
    });
}

void LocationManager::requestWhenInUseAuthorization()
{
    SimulatedPhone &state = configuredPhone();
    // Only an undetermined status is asked about. With services off the status stays
    // NotDetermined.
    if (state.status != NotDetermined || !state.servicesEnabled)
        return;
    state.status = state.answer;
    const int status = state.status;
    // Every registered manager hears of the change, including ones that are not updating.
    for (LocationManager *manager : state.managers) {
        manager->tellDelegateLater([manager, status](LocationManagerDelegate *target) {
            target->locationManagerDidChangeAuthorizationStatus(manager, status);
        });
    }
    // Managers that started before the answer now get their position or their refusal.
    for (LocationManager *manager : state.managers) {
        if (!manager->m_updating)
            continue;
        // These calls ignore the delegate they are given. reportFailure and reportLocations look
        // the delegate up again and check m_updating when they run.
        if (state.status == Denied || state.status == Restricted)
            manager->tellDelegateLater([manager](LocationManagerDelegate *) { manager->reportFailure(kErrorDenied); });
        else if (state.position)
            manager->tellDelegateLater(
                [manager, point = *state.position](LocationManagerDelegate *) { manager->reportLocations({point}); });
    }
}

void LocationManager::startUpdatingLocation()
{
    if (m_updating)
        return;
    m_updating = true;
    const SimulatedPhone &state = configuredPhone();
    // m_updating is already set, so this queued failure is delivered unless the manager is stopped
    // first.
    if (!state.servicesEnabled || state.status == Denied || state.status == Restricted) {
        tellDelegateLater([this](LocationManagerDelegate *) { reportFailure(kErrorDenied); });
        return;
    }
    // Until the user has answered, the phone holds the position back.
    if (state.status == NotDetermined || !state.position)
        return;
    tellDelegateLater([this, point = *state.position](LocationManagerDelegate *) { reportLocations({point}); });
}

void LocationManager::stopUpdatingLocation()
{
    m_updating = false;
}

void LocationManager::reportLocations(const QList<QGeoCoordinate> &locations)
{
    // An empty list changes nothing. The last entry is kept because the newest position comes
    // last.
    if (!m_updating || locations.isEmpty())
        return;
    m_lastLocation = locations.last();
    if (LocationManagerDelegate *target = delegate())
        target->locationManagerDidUpdateLocations(this, locations);
}

void LocationManager::reportFailure(const QString &error)
{
    if (!m_updating)
        return;
    if (LocationManagerDelegate *target = delegate())
        target->locationManagerDidFailWithError(this, error);
}

void LocationManager::setLocationServicesEnabled(bool enabled)
{
    configuredPhone().servicesEnabled = enabled;
}

void LocationManager::setAuthorizationAnswer(AuthorizationStatus answer)
{
    configuredPhone().answer = answer;
}

// These setters only change the shared phone. No delegate is told, and managers already started
// are not re-checked.
void LocationManager::setAuthorizationStatus(AuthorizationStatus status)
{
    configuredPhone().status = status;
}

void LocationManager::setSimulatedPosition(const std::optional<QGeoCoordinate> &position)
{
    configuredPhone().position = position;
}

std::optional<QGeoCoordinate> LocationManager::simulatedPosition()
{
    return configuredPhone().position;
}

void LocationManager::simulateUpdate(const QList<QGeoCoordinate> &locations)
{
    // Iterates over a copy of the list, so managers added by a delegate during the loop do not
    // report in this call.
    const QList<LocationManager *> managers = configuredPhone().managers;
    // Runs synchronously. Stopped managers skip themselves inside reportLocations.
    for (LocationManager *manager : managers)
        manager->reportLocations(locations);
}

void LocationManager::simulateFailure(const QString &error)
{
    const QList<LocationManager *> managers = configuredPhone().managers;
    for (LocationManager *manager : managers)
        manager->reportFailure(error);
}

void LocationManager::resetSimulation()
{
    // Reconfigures even a phone that is already configured; the registered managers stay.
    configureFromSettings(phone());
}

QList<LocationManager *> LocationManager::managers()
{
    return configuredPhone().managers;
}
