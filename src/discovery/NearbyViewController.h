#pragma once

#include "core/BaseViewController.h"

#include <QPointer>
#include <QString>

class QWidget;

// The nearby tab's root screen: stores around the user as a list and on a map, filtered by
// category, area and sort, or searched by keyword.
class NearbyViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The nearby screen, titled "附近".
    explicit NearbyViewController(QObject *parent = nullptr);

    // The screen's list-and-map view; nullptr until the view has loaded.
    QWidget *nearbyView() const;
    // Shows the stores of a category chosen on another screen.
    void selectedCategoryFromMain(const QString &type);
    // Searches for a keyword typed on another screen.
    void selectedKeyFromMain(const QString &key);
    // The category handed over last ("" before any).
    QString categoryFromMain() const;
    // The keyword handed over last ("" before any).
    QString keyFromMain() const;

    void viewDidLoad() override;
    // One of the four tab roots: the tab bar shows while it is on top.
    bool isTabRoot() const override;

private:
    QPointer<QWidget> m_nearbyView;
    QString m_categoryFromMain;
    QString m_keyFromMain;
};
