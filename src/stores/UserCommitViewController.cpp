/*
 * Builds the ratings screen for one store. It creates the UserCommitView and gives it one paged
 * list per tab, each bound to that tab's table and star class. It then starts the good tab's first
 * page. Later loads come from the view's emptyTabShown, which runs commitNet for whichever tab is
 * now selected, and every correct answer rewrites all three button counts.
 */
#include "stores/UserCommitViewController.h"

#include "platform/Screen.h"

#include <QWidget>

UserCommitViewController::UserCommitViewController(const QString &storeId, QObject *parent)
    : BaseViewController(parent)
    , m_storeId(storeId)
{
}

void UserCommitViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("用户评价"));
    // The view fills the screen below the status bar and a further 44 points.
    auto *content = new UserCommitView(QRect(0, 0, Screen::width(), Screen::height() - Screen::statusBarHeight() - 44), view());
    m_userCommitView = content;
    std::array<UserCommitView::GradeList *, UserCommitView::kTabCount> lists{};
    for (int i = 0; i < UserCommitView::kTabCount; ++i) {
        // Tab i's star class as text, e.g. "3" for i = 0. It and the store id are copied into the
        // factory, so each page request carries them.
        const QString star = QString::number(UserCommitView::starForIndex(i));
        const QString storeId = m_storeId;
        auto *list = new UserCommitView::GradeList(
            content->tableAt(i), this, [storeId, star](const QString &page) { return new StoreGradeNetApi(storeId, page, star); },
            [](const StoreGradeNetApi &request) { return request.getGradeList(); });
        // The list is complete once it holds the total the server gives for its class.
        list->setTotalReader([i](const StoreGradeNetApi &request) { return request.getTotleCountWithSelectedIndex(i); });
        // The comments keep their list when a page is refused and run no no-data check.
        list->setKeepsRowsOnRefusal(true);
        list->setChecksNoData(false);
        connect(list, &PagedListController::pageAnswered, this, &UserCommitViewController::answered);
        lists.at(size_t(i)) = list;
    }
    // The lists go in before the signal is connected and before commitNet, which would otherwise
    // find no list and load nothing.
    content->setLists(lists);
    connect(content, &UserCommitView::emptyTabShown, this, &UserCommitViewController::commitNet);
    commitNet();
}

UserCommitView *UserCommitViewController::userCommitView() const
{
    return m_userCommitView;
}

void UserCommitViewController::commitNet()
{
    if (!m_userCommitView)
        return;
    if (UserCommitView::GradeList *list = m_userCommitView->listAt(m_userCommitView->selectedIndex()))
        list->refresh();
}

void UserCommitViewController::answered(BaseNetApi *request)
{
    auto *grades = qobject_cast<StoreGradeNetApi *>(request);
    // A request of another type, a failed answer or a gone view leaves the counts as they are.
    if (!grades || !grades->isCorrectResult() || !m_userCommitView)
        return;
    // Every correct answer carries the totals of all three classes.
    m_userCommitView->resetCount(QString::number(grades->getTotleCountWithSelectedIndex(0)),
                                 QString::number(grades->getTotleCountWithSelectedIndex(1)),
                                 QString::number(grades->getTotleCountWithSelectedIndex(2)));
}

bool UserCommitViewController::hasData() const
{
    // With no view, or an index out of range, the answer is true. Otherwise it is true only when
    // the selected tab has a list that is not empty.
    if (!m_userCommitView)
        return true;
    const int index = m_userCommitView->selectedIndex();
    if (index < 0 || index >= UserCommitView::kTabCount)
        return true;
    UserCommitView::GradeList *list = m_userCommitView->listAt(index);
    return list && !list->isEmpty();
}
