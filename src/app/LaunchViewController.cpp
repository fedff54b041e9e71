/*
 * Runs the first-run guide: five full-screen pictures in a paged scroll view, with a page
 * indicator over its bottom. Each of the two updates the other's page when it changes. A tap on
 * any picture except the last moves on one page, and the last page's enter button asks the shared
 * delegate to build the tab shell.
 */
#include "app/LaunchViewController.h"

#include "app/AppDelegate.h"

#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/PageControl.h"
#include "platform/PageView.h"
#include "platform/Screen.h"

#include <QPushButton>

LaunchViewController::LaunchViewController(QObject *parent)
    : BaseViewController(parent)
{
}

void LaunchViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Set before the pages are built, because createPageWithImage compares against it to find the
    // last page.
    m_pageCount = 5;
    QWidget *root = view();
    const QRect bounds = root->rect();

    m_myScrollView = new PageView(root);
    m_myScrollView->setObjectName(QStringLiteral("launchScrollView"));
    m_myScrollView->setGeometry(bounds);
    m_myScrollView->setBounces(false);
    connect(m_myScrollView, &ScrollView::didScroll, this, [this] { scrollViewDidScroll(); });

    m_myPageControl = new PageControl(root);
    m_myPageControl->setObjectName(QStringLiteral("launchPageControl"));
    // An 18-high strip whose bottom sits 30 above the view's bottom: on a 667-high view, y is 619.
    m_myPageControl->setGeometry(bounds.x(), bounds.height() - 18 - 30, bounds.width(), 18);
    m_myPageControl->setNumberOfPages(int(m_pageCount));
    connect(m_myPageControl, &PageControl::valueChanged, this, [this] { changePage(); });

    for (int i = 0; i < m_pageCount; ++i)
        createPageWithImage(ImageNames::name(ImageNames::Picture(ImageNames::GuidePage1 + i)), i);

    m_myScrollView->show();
    m_myPageControl->show();
    m_myPageControl->raise();
}

void LaunchViewController::createPageWithImage(const QString &imageName, int index)
{
    const QSize size = m_myScrollView->size();
    const bool last = index + 1 == m_pageCount;
    auto *page = new ImageView;
    page->setObjectName(QStringLiteral("launchPage%1").arg(index));
    page->resize(size);
    page->setContentMode(ImageView::ContentMode::ScaleToFill);
    page->setImageNamed(imageName);
    // Every page takes touches (the last one for its enter button); a tap on a picture other
    // than the last moves on.
    page->setUserInteractionEnabled(true);
    if (!last)
        connect(page, &ImageView::tapped, this, [this] { imageClick(); });
    if (last) {
        auto *button = new QPushButton(page);
        button->setObjectName(QStringLiteral("enterButton"));
        // Centred, 131 by 33, with its bottom 80 above the screen's bottom: on a 375 by 667 screen
        // it sits at x 122, y 554.
        button->setGeometry((Screen::width() - 131) / 2, Screen::height() - 80 - 33, 131, 33);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; }"));
        button->setIcon(QIcon(Images::named(ImageNames::GuideEnter)));
        button->setIconSize(button->size());
        connect(button, &QPushButton::clicked, this, [this] { enterMain(); });
        m_enterButton = button;
    }
    loadScrollViewWithPage(page);
}

void LaunchViewController::loadScrollViewWithPage(QWidget *page)
{
    m_pages.append(page);
    // The whole list is passed again after each append, so the scroll view always holds every page
    // built so far.
    m_myScrollView->setPages(m_pages);
}

void LaunchViewController::scrollViewDidScroll()
{
    m_myPageControl->setCurrentPage(m_myScrollView->currentPage());
}

void LaunchViewController::changePage()
{
    m_myScrollView->setCurrentPage(m_myPageControl->currentPage(), true);
}

void LaunchViewController::imageClick()
{
    // On the last page a tap does nothing; the enter button is the only way on.
    if (currentPage() + 1 >= m_pageCount)
        return;
    m_myScrollView->setCurrentPage(currentPage() + 1, true);
}

void LaunchViewController::enterMain()
{
    // Without a running delegate the tap does nothing.
    if (AppDelegate *app = AppDelegate::shared())
        app->jump2MainViewCtrl();
}

qint64 LaunchViewController::pageCount() const
{
    return m_pageCount;
}

int LaunchViewController::currentPage() const
{
    // Before viewDidLoad there is no indicator, and the page counts as 0.
    return m_myPageControl ? m_myPageControl->currentPage() : 0;
}

PageView *LaunchViewController::myScrollView() const
{
    return m_myScrollView;
}

QList<QWidget *> LaunchViewController::pages() const
{
    return m_pages;
}

QWidget *LaunchViewController::enterButton() const
{
    return m_enterButton;
}
