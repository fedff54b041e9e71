#pragma once

#include "platform/ViewController.h"
#include "platform/WeakDelegate.h"
#include "stores/PBViewControllerDataSource.h"
#include "stores/PBViewControllerDelegate.h"

#include <QList>
#include <QPointer>

class PageView;
class PBImageScrollerViewController;
class QLabel;
class QPushButton;

// The full-screen photo browser: a black pager with one zoomable page per picture, "%@/%@" at
// the top and a save button at the bottom right that writes the shown picture to the photo
// album. It knows nothing of stores: a data source gives the pages, a delegate hears the taps.
// However many pictures there are, it holds three page controllers and reuses them.
class PBViewController : public ViewController
{
    Q_OBJECT
public:
    // How many page controllers the browser holds.
    static constexpr int kReusablePages = 3;

    // A browser with no pages yet; it asks its data source when its view loads.
    explicit PBViewController(QObject *parent = nullptr);
    ~PBViewController() override;

    // A black view the size of the screen.
    void loadView() override;
    // Builds the pager, the position label and the save button, and shows the start page.
    void viewDidLoad() override;
    // Shows the start page the first time the browser comes on screen.
    void viewWillAppear(bool animated) override;
    // Hides the status bar while the browser is on screen.
    void viewDidAppear(bool animated) override;
    // Shows the status bar again.
    void viewWillDisappear(bool animated) override;

    // The data source (held weakly).
    PBViewControllerDataSource *pb_dataSource() const { return m_dataSource.get(); }
    // Sets the data source (before the view loads).
    void setPb_dataSource(PBViewControllerDataSource *dataSource) { m_dataSource = dataSource; }
    // The delegate (held weakly).
    PBViewControllerDelegate *pb_delegate() const { return m_delegate.get(); }
    // Sets the delegate.
    void setPb_delegate(PBViewControllerDelegate *delegate) { m_delegate = delegate; }
    // Sets the page shown first (a page outside the pictures starts on the first).
    void setInitializePageIndex(qint64 index) { m_currentPage = index; }

    // How many pages there are (0 until the view has loaded).
    qint64 numberOfPages() const { return m_numberOfPages; }
    // The page shown, from 0.
    qint64 currentPage() const { return m_currentPage; }
    // Saves the shown picture to the photo album: "成功保存到相册，可去照片查询" or "保存失败，权限未开".
    void downAction();

    // The position label ("%@/%@").
    QLabel *indicatorLabel();
    // The save button.
    QPushButton *saveButton() const;
    // The pager.
    PageView *pageView() const;
    // The three page controllers, made on first use with pages 0, 1 and 2.
    const QList<PBImageScrollerViewController *> &reusableImageScrollerViewControllers();
    // The page controller showing `page` (its reusable slot), or nullptr for a page outside the pictures.
    PBImageScrollerViewController *imageScrollerViewControllerForPage(qint64 page);

private:
    void updateIndicator();
    void pageTurned(int page);

    WeakDelegate<PBViewControllerDataSource> m_dataSource;
    WeakDelegate<PBViewControllerDelegate> m_delegate;
    qint64 m_numberOfPages = 0;
    qint64 m_currentPage = 0;
    QPointer<QLabel> m_indicatorLabel;
    QPointer<QPushButton> m_saveButton;
    QPointer<PageView> m_pageView;
    QList<PBImageScrollerViewController *> m_reusable;
    bool m_pagesShown = false;
};
