#pragma once

#include "core/BaseView.h"
#include "discovery/SearchViewDelegate.h"
#include "platform/ScrollView.h"
#include "platform/WeakDelegate.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QLabel;
class QPushButton;

// The search history panel of the nearby tab, shown while the search field is edited: the
// last keywords searched, newest first, each a row that searches it again, and "清空" to forget
// them; "暂无历史记录" while there is none. The history lives in the user default
// "searchKeyWords" and survives restarts.
class SearchView : public BaseView
{
    Q_OBJECT
public:
    // The most keywords the history keeps.
    static constexpr int kMaxKeywords = 10;
    // The height of the header with "历史搜索" and "清空".
    static constexpr int kHeaderHeight = 55;

    // An empty panel of the frame, in the panel grey.
    explicit SearchView(const QRect &frame, QWidget *parent = nullptr);

    // Who is told of a picked keyword (held weakly; it must be a QObject), or nullptr.
    SearchViewDelegate *searchViewDelegate() const { return m_searchViewDelegate.get(); }
    // Sets who is told of a picked keyword.
    void setSearchViewDelegate(SearchViewDelegate *delegate);
    // The keywords shown.
    const QStringList &keyList() const { return m_keyList; }
    // The height of a keyword row.
    qreal itemHeight() const { return m_itemHeight; }

    // Reads the stored history and builds the panel again.
    void refreshData();
    // Forgets the history and shows "暂无历史记录".
    void clearHistory();
    // A keyword row was tapped: the delegate gets the keyword of row `tag`.
    void btnAction(int tag);

    // The scroll view holding the keywords (nullptr while the history is empty).
    ScrollView *scrollView() const { return m_scrollView; }
    // The keyword rows shown, in order.
    QList<QPushButton *> keywordButtons() const;

    // The stored history, newest first (empty when none is stored).
    [[nodiscard]] static QStringList storedKeywords();
    // Puts `text` at the front of the stored history (moving it there when it is already in),
    // keeps at most kMaxKeywords and writes the defaults at once; an empty text changes nothing.
    static void addKeyword(const QString &text);

private:
    void buildEmptyHint();
    void buildKeywords();

    WeakDelegate<SearchViewDelegate> m_searchViewDelegate;
    QStringList m_keyList;
    qreal m_itemHeight = 44;
    QPointer<ScrollView> m_scrollView;
};
