#include "usercentre/MoreViewController.h"

#include "usercentre/ImageCacheEntry.h"
#include "usercentre/MoreView.h"

#include "platform/Screen.h"

#include <QLabel>

MoreViewController::MoreViewController(QObject *parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("更多"));
}

void MoreViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_moreView = new MoreView(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44 - 49), view());
    setTitle(QStringLiteral("更多"));
}

void MoreViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (m_moreView && m_moreView->cacheSize())
        m_moreView->cacheSize()->setText(ImageCacheEntry::sizeText());
}

MoreView *MoreViewController::moreView() const
{
    return m_moreView;
}
