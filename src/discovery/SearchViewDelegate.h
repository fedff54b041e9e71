#pragma once

#include <QString>

// What the search history panel tells the list view: a keyword was picked.
class SearchViewDelegate
{
public:
    virtual ~SearchViewDelegate() = default;
    // The user tapped `keyword` in the history.
    virtual void searchViewDidSelectedString(const QString &keyword) = 0;
};
