/*
 * Photo browser controller that asks its data source for a page count when the view loads, fills
 * the pager the first time it is about to appear, and then follows page turns to keep the position
 * label current. The pager makes pages on demand; each page number maps to one of three reused
 * page controllers, whose blocks are set again for the data source and delegate of that page. The
 * save button writes the shown controller's picture to the photo album and reports the outcome in
 * a HUD; the status bar is hidden from appearing until disappearing.
 */
#include "stores/PBViewController.h"

#include "core/Theme.h"
#include "platform/Application.h"
#include "platform/Hud.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/PageView.h"
#include "platform/PhotoAlbum.h"
#include "platform/Screen.h"
#include "stores/PBBlackView.h"
#include "stores/PBImageScrollerViewController.h"

#include <QLabel>
#include <QPushButton>

#include <cstdlib>


PBViewController::PBViewController(QObject *parent)
    : ViewController(parent)
{
}

PBViewController::~PBViewController() = default;

QPushButton *PBViewController::saveButton() const
{
    return m_saveButton;
}

PageView *PBViewController::pageView() const
{
    return m_pageView;
}

const QList<PBImageScrollerViewController *> &PBViewController::reusableImageScrollerViewControllers()
{
    // The controllers are made once, as children of the browser, and numbered 0, 1 and 2 until
    // they are given a page.
    if (m_reusable.isEmpty()) {
        for (int i = 0; i < kReusablePages; ++i) {
            auto *page = new PBImageScrollerViewController;
            page->setPage(i);
            addChildViewController(page);
            m_reusable.append(page);
        }
    }
    return m_reusable;
}

QLabel *PBViewController::indicatorLabel()
{
    if (!m_indicatorLabel) {
        // Made on first request on the root view with white 17-point text; viewDidLoad asks for it
        // after the pager exists and raises it above.
        m_indicatorLabel = new Label(view());
        m_indicatorLabel->setObjectName(QStringLiteral("indicatorLabel"));
        m_indicatorLabel->setFont(Theme::systemFont(17));
        QPalette palette = m_indicatorLabel->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        m_indicatorLabel->setPalette(palette);
    }
    return m_indicatorLabel;
}

void PBViewController::loadView()
{
    // Runs after each resize: the pager fills the view, the 20-point save button ends 40 points
    // from the right edge and 20 from the bottom, and the label is centred again.
    auto *root = new PBBlackView([this](QWidget *v) {
        if (m_pageView)
            m_pageView->setGeometry(v->rect());
        if (m_saveButton)
            m_saveButton->setGeometry(v->width() - 60, v->height() - 40, 20, 20);
        if (m_indicatorLabel)
            updateIndicator();
    });
    root->setObjectName(QStringLiteral("photoBrowser"));
    root->resize(Screen::size());
    setView(root);
}

void PBViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget *root = view();
    if (PBViewControllerDataSource *source = m_dataSource.get())
        m_numberOfPages = std::max<qint64>(0, source->numberOfPagesInViewController(this));

    m_pageView = new PageView(root);
    m_pageView->setGeometry(root->rect());
    m_pageView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    indicatorLabel()->raise();

    m_saveButton = new QPushButton(root);
    m_saveButton->setObjectName(QStringLiteral("downImage"));
    m_saveButton->setFont(Theme::systemFont(16));
    m_saveButton->setFlat(true);
    m_saveButton->setIcon(Images::named(ImageNames::SaveToAlbum));
    m_saveButton->setIconSize(QSize(20, 20));
    m_saveButton->setGeometry(root->width() - 60, root->height() - 40, 20, 20);
    connect(m_saveButton, &QPushButton::clicked, this, &PBViewController::downAction);

    // A start page outside 0 to count − 1 falls back to the first: with 5 pages, 7 or −2 becomes
    // 0.
    if (m_currentPage < 1 || m_currentPage >= m_numberOfPages)
        m_currentPage = 0;
    updateIndicator();
}

void PBViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (m_pagesShown || !m_pageView)
        return;
    // The pager is filled once it is on screen with its real size: a hidden pager measures its
    // pages wrongly and would start on another one.
    m_pagesShown = true;
    // The three controllers are handed out again and again; the pager never deletes them.
    m_pageView->setPageReleaser([](QWidget *) {});
    m_pageView->setPageMaker(int(m_numberOfPages), [this](int index) -> QWidget * {
        // Only the shown page and its neighbours exist, each in a slot of its own.
        if (std::abs(index - m_currentPage) > 1)
            return nullptr;
        PBImageScrollerViewController *page = imageScrollerViewControllerForPage(index);
        if (!page)
            return nullptr;
        page->reloadPage();
        return page->view();
    });
    m_pageView->setCurrentPage(int(m_currentPage));
    connect(m_pageView, &PageView::currentPageChanged, this, &PBViewController::pageTurned);
    updateIndicator();
}

PBImageScrollerViewController *PBViewController::imageScrollerViewControllerForPage(qint64 page)
{
    // No page before the first or after the last: paging stops at both ends.
    if (page < 0 || page >= m_numberOfPages)
        return nullptr;
    // Pages share slots by remainder: page 4 uses slot 4 % 3 = 1, and its neighbours 3 and 5 use
    // slots 0 and 2, so the three pages the pager keeps never share a controller.
    PBImageScrollerViewController *controller = reusableImageScrollerViewControllers().at(int(page % kReusablePages));
    // The pages are this screen's children: their blocks never run once it is gone.
    if (m_dataSource) {
        controller->setPage(page);
        // The blocks look the data source up again when they run, so if it is gone by then they
        // give a null picture or fill nothing.
        controller->setFetchImageBlock([this, page] {
            PBViewControllerDataSource *source = m_dataSource.get();
            return source ? source->viewControllerImageForPageAtIndex(this, page) : QPixmap();
        });
        controller->setConfigureImageViewBlock([this, page](ImageView *imageView) {
            if (PBViewControllerDataSource *source = m_dataSource.get())
                source->viewControllerPresentImageViewForPageAtIndex(this, imageView, page);
        });
    }
    if (m_delegate) {
        controller->setDidSingleTaped([this, page](const QPixmap &shown) {
            if (PBViewControllerDelegate *delegate = m_delegate.get())
                delegate->viewControllerDidSingleTapedPageAtIndex(this, page, shown);
        });
        controller->setDidLongPressed([this, page](const QPixmap &shown) {
            if (PBViewControllerDelegate *delegate = m_delegate.get())
                delegate->viewControllerDidLongPressedPageAtIndex(this, page, shown);
        });
    }
    return controller;
}

void PBViewController::pageTurned(int page)
{
    m_currentPage = page;
    updateIndicator();
}

void PBViewController::updateIndicator()
{
    QLabel *label = indicatorLabel();
    // Without pictures there is no position to tell.
    label->setVisible(m_numberOfPages > 0);
    // Counted from 1: page 0 of 5 reads 1/5.
    label->setText(QStringLiteral("%1/%2").arg(m_currentPage + 1).arg(m_numberOfPages));
    label->adjustSize();
    // Centred horizontally, with the label's vertical middle 44 points from the top.
    label->move((view()->width() - label->width()) / 2, 44 - label->height() / 2);
}

void PBViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    Application::shared().setStatusBarHidden(true);
}

void PBViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    Application::shared().setStatusBarHidden(false);
}

void PBViewController::downAction()
{
    PBImageScrollerViewController *page = m_currentPage >= 0 && m_currentPage < m_numberOfPages && !m_reusable.isEmpty()
        ? m_reusable.at(int(m_currentPage % kReusablePages))
        : nullptr;
    // The slot must still hold the shown page: with page 4 shown, slot 1 is used, and nothing is
    // saved if that controller is set to another page.
    if (!page || page->page() != m_currentPage)
        return;
    // The picture is taken here, on the GUI thread; only the writing runs on a worker. A page
    // without any picture writes nothing.
    const QImage picture = page->imageView()->image().toImage();
    if (picture.isNull())
        return;
    PhotoAlbum::shared().writeImage(picture, this, [](const QString &error) {
        // An empty error string means the write succeeded; any other string selects the failure
        // message.
        Hud::showText(error.isEmpty() ? QStringLiteral("成功保存到相册，可去照片查询") : QStringLiteral("保存失败，权限未开"));
    });
}
