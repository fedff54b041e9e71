#pragma once

#include "support/ScreenDriver.h"

#include "discovery/VDCity.h"
#include "discovery/VDCityPickerController.h"
#include "discovery/VDCityPickerDelegate.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class TableView;
class VDCityGroupCell;

// Writes down what a city picker hands its delegate.
class RecordingPickerDelegate : public QObject, public VDCityPickerDelegate
{
public:
    void cityPickerControllerDidSelectCity(VDCityPickerController *, const VDCity &city) override { picks << city; }
    void cityPickerControllerDidCancel(VDCityPickerController *) override { ++cancels; }

    QList<VDCity> picks;
    int cancels = 0;
};

// Swaps the area database for a small one of the test's own (the cached copy, recorded as the
// home page records it), and back to the shipped one when it goes.
class FixtureAreaDatabase
{
public:
    // Installs `list` (objects as the server's area list sends them; the last carries the greatest id).
    explicit FixtureAreaDatabase(const QJsonArray &list);
    ~FixtureAreaDatabase();

    // One area as the server sends it.
    static QJsonObject area(int id, int parentId, const QString &name, const QString &py, int type);
};

// A city picker in its own navigation stack in a phone window, as the home bar opens it:
// "select_city" 临沂市, located in 临沂市, the eight hot cities, no recent cities yet.
class CityPickerFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows a new picker set up as the home bar sets it up (the recent cities as stored now).
    void showPicker(const QString &nowCity = QStringLiteral("临沂市"));
    // The list.
    TableView *table() const;
    // The grid row of one of the four first sections, once in view.
    VDCityGroupCell *groupCell(int section);
    // The names on the grid row's buttons.
    QStringList buttonTitles(int section);
    // Scrolls to the letter row of `name` and taps it.
    bool tapCityRow(const QString &name);
    // The section of the letter `letter`, or -1.
    int sectionOfLetter(const QString &letter);
    // The id of the city (or area) of that name in the area database.
    static QString idOf(const QString &name);

    std::unique_ptr<Window> window;
    std::unique_ptr<ScreenDriver> driver;
    QPointer<VDCityPickerController> picker;
    QPointer<NavigationController> nav;
    RecordingPickerDelegate delegate;
};
