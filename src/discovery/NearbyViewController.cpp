#include "discovery/NearbyViewController.h"

#include <QWidget>

NearbyViewController::NearbyViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("附近"));
}

void NearbyViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Its own bar takes the navigation bar's place.
    setNeedNav(false);
    m_nearbyView = new QWidget(view());
    m_nearbyView->setObjectName(QStringLiteral("nearbyView"));
    m_nearbyView->setGeometry(view()->rect());
}

QWidget *NearbyViewController::nearbyView() const
{
    return m_nearbyView;
}

void NearbyViewController::selectedCategoryFromMain(const QString &type)
{
    m_categoryFromMain = type;
}

void NearbyViewController::selectedKeyFromMain(const QString &key)
{
    m_keyFromMain = key;
}

QString NearbyViewController::categoryFromMain() const
{
    return m_categoryFromMain;
}

QString NearbyViewController::keyFromMain() const
{
    return m_keyFromMain;
}

bool NearbyViewController::isTabRoot() const
{
    return true;
}
