#pragma once

#include "platform/WeakDelegate.h"

#include <QObject>
#include <QPointer>

class SearchBar;
class SearchResultsUpdating;
class ViewController;

// The phone's search controller: a search bar that a screen puts where it likes (a table's
// header, usually) and a results screen of the screen's own. When the user begins editing the
// bar, the search is on: the bar's field rises to the top of the window with a "取消" button,
// the screen underneath is dimmed, and the results screen shows over it as soon as there is text.
// The results updater hears of every change of the text. "取消", a tap on the dimmed screen or
// setActive(false) ends the search: the text is cleared and the bar goes back to its place.
class SearchController : public QObject
{
    Q_OBJECT
public:
    // A search whose results `searchResultsController` shows (owned by the search controller).
    explicit SearchController(ViewController *searchResultsController, QObject *parent = nullptr);
    ~SearchController() override;

    // The search bar (owned by whatever widget it is put in; by this controller until then).
    SearchBar *searchBar() const;
    // The screen that shows the results.
    ViewController *searchResultsController() const;
    // Who works the results out on every text change (held weakly), or nullptr.
    SearchResultsUpdating *searchResultsUpdater() const;
    // Sets who works the results out on every text change.
    void setSearchResultsUpdater(SearchResultsUpdating *updater);

    // Whether the search is on.
    bool isActive() const;
    // Begins the search (as the bar's editing does) or ends it (dismisses the results).
    void setActive(bool active);
    // What covers the window while the search is on (the dim, the results and the lifted bar), or nullptr.
    QWidget *presentationView() const;

signals:
    // The search began or ended.
    void activeChanged(bool active);

private:
    void textChanged();
    void updateResultsVisibility();

    QPointer<SearchBar> m_searchBar;
    ViewController *m_results = nullptr;
    WeakDelegate<SearchResultsUpdating> m_updater;
    QPointer<QWidget> m_presentation;
    bool m_active = false;
};
