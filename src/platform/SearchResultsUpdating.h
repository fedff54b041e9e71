#pragma once

class SearchController;

// What a search controller tells while the user searches: the text of its bar changed, so the
// results it shows must be worked out again from searchController->searchBar()->text().
class SearchResultsUpdating
{
public:
    virtual ~SearchResultsUpdating() = default;

    // The search text changed (typed, deleted, cleared) or the search began.
    virtual void updateSearchResultsForSearchController(SearchController *searchController) = 0;
};
