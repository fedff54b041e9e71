#include "discovery/NearbyViewController.h"

#include <QWidget>

NearbyViewController::NearbyViewController(QObject *parent)
    : ViewController(parent)
{
    setTitle(QStringLiteral("附近"));
}

void NearbyViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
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
