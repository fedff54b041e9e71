#pragma once

#include <QHashFunctions>
#include <QMetaType>

// A row's place in a table (or an item's in a grid): its section and its row within it.
struct IndexPath
{
    // The section, from 0.
    int section = 0;
    // The row (or item) within the section, from 0.
    int row = 0;

    // The place of `row` in `section`.
    static constexpr IndexPath forRow(int row, int section) { return IndexPath{section, row}; }
    // The item of a grid; the same as a row.
    constexpr int item() const { return row; }

    friend constexpr bool operator==(const IndexPath &a, const IndexPath &b)
    {
        return a.section == b.section && a.row == b.row;
    }
    friend constexpr bool operator!=(const IndexPath &a, const IndexPath &b) { return !(a == b); }
    // Table order: by section, then by row.
    friend constexpr bool operator<(const IndexPath &a, const IndexPath &b)
    {
        return a.section < b.section || (a.section == b.section && a.row < b.row);
    }
};

// Lets index paths key a QHash.
inline size_t qHash(const IndexPath &path, size_t seed = 0)
{
    return qHashMulti(seed, path.section, path.row);
}

Q_DECLARE_METATYPE(IndexPath)
