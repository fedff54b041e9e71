#pragma once

#include "core/BaseViewController.h"

#include <QList>
#include <QPointer>

class PageControl;
class PageView;
class QWidget;

// The first-run guide: five full-screen pictures to page through sideways, with a page
// indicator; a tap on a picture moves to the next one, and the last one carries the button
// that enters the app.
class LaunchViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The guide; its pages are made when its view loads.
    explicit LaunchViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    // The number of pages (5).
    qint64 pageCount() const;
    // The page the indicator shows.
    int currentPage() const;
    // The pager of the pictures.
    PageView *myScrollView() const;
    // The page views, in order.
    QList<QWidget *> pages() const;
    // The enter button on the last page.
    QWidget *enterButton() const;

    // Makes the page at `index` showing the picture `imageName`.
    void createPageWithImage(const QString &imageName, int index);
    // Places a page after the ones already in the scroll view.
    void loadScrollViewWithPage(QWidget *page);
    // A tap on a page: on to the next page (nothing on the last).
    void imageClick();
    // The enter button: the tab shell replaces the guide.
    void enterMain();
    // The scroll position changed: the indicator follows.
    void scrollViewDidScroll();
    // The indicator was tapped: scrolls to its page.
    void changePage();

private:
    PageView *m_myScrollView = nullptr;
    PageControl *m_myPageControl = nullptr;
    QList<QWidget *> m_pages;
    QPointer<QWidget> m_enterButton;
    qint64 m_pageCount = 5;
};
