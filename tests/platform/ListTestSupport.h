/*
 * Shared fixture for table view tests. TitleCell is the only row type; it counts how often it is
 * prepared for reuse. RowsSource serves as both the table's data source and its delegate. It
 * answers from a list of sections and a parallel list of row titles, and it records each row asked
 * for, selected or deleted. A delete is applied to its own lists before the table hears of it.
 * ListFixture shows a window with timers sped up, and makeTable puts into it one table wired to
 * the source. TearDown deletes the table before the window and the source go, and puts the clock
 * back to normal speed.
 */
#pragma once

#include "support/ScreenDriver.h"

#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/Timer.h"
#include "platform/Window.h"

#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// A row with a title label and a button, counting how often it was prepared for reuse.
class TitleCell : public TableViewCell
{
public:
    explicit TitleCell(const QString &identifier)
        : TableViewCell(identifier)
    {
        m_title = new QLabel(contentView());
        m_title->setObjectName(QStringLiteral("rowTitle"));
        m_title->setGeometry(15, 0, 250, 40);
        m_button = new QPushButton(QStringLiteral("按钮"), contentView());
        m_button->setObjectName(QStringLiteral("rowButton"));
        m_button->setGeometry(300, 5, 60, 30);
    }
    void setData(const QString &title) { m_title->setText(title); }
    QString title() const { return m_title->text(); }
    QPushButton *button() const { return m_button; }
    void prepareForReuse() override
    {
        // The base reset runs first, then the counter goes up and the title is cleared, so a
        // reused cell shows no title from the row it held before.
        TableViewCell::prepareForReuse();
        ++prepared;
        m_title->clear();
    }
    // Public so tests can read how many times this cell was recycled.
    int prepared = 0;

private:
    QLabel *m_title = nullptr;
    QPushButton *m_button = nullptr;
};

// Sections of titled rows with heights given per row; every call is counted.
class RowsSource : public QObject, public TableViewDataSource, public TableViewDelegate
{
public:
    struct Section
    {
        QString title;
        // When heights is empty, the height callback answers -1. headerHeight has the same -1
        // default.
        std::vector<qreal> heights; // empty heights: rows use the table's row height
        int rows = 0;
        qreal headerHeight = -1;
    };

    std::vector<Section> sections;
    QStringList indexTitles;
    // When unset, each index title maps to the section with the same position.
    std::function<int(const QString &, int)> indexTarget;
    bool editable = false;
    QString deleteTitle = QStringLiteral("删除");
    QList<IndexPath> selected;
    QList<IndexPath> asked;
    QList<IndexPath> deleted;

    static QString titleOf(const IndexPath &p) { return QStringLiteral("第%1组第%2行").arg(p.section).arg(p.row); }
    // Row titles per section, so deleting shifts the titles the way a real list does.
    std::vector<QStringList> titles;
    void fillTitles()
    {
        titles.clear();
        for (size_t s = 0; s < sections.size(); ++s) {
            QStringList t;
            for (int r = 0; r < sections[s].rows; ++r)
                t << titleOf(IndexPath::forRow(r, int(s)));
            titles.push_back(t);
        }
    }

    int numberOfSectionsInTableView(TableView *) override { return int(sections.size()); }
    int tableViewNumberOfRowsInSection(TableView *, int section) override { return sections[size_t(section)].rows; }
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *table, const IndexPath &p) override
    {
        // Every request is logged, so tests can see which rows the table built and in what order.
        asked.append(p);
        auto *cell = table->dequeueReusableCell<TitleCell>(QStringLiteral("TitleCell"));
        const QStringList &t = titles[size_t(p.section)];
        // A row past the stored titles falls back to its generated title.
        cell->setData(p.row < t.size() ? t.at(p.row) : titleOf(p));
        return cell;
    }
    QString tableViewTitleForHeaderInSection(TableView *, int section) override { return sections[size_t(section)].title; }
    QStringList sectionIndexTitlesForTableView(TableView *) override { return indexTitles; }
    int tableViewSectionForSectionIndexTitle(TableView *, const QString &title, int index) override
    {
        return indexTarget ? indexTarget(title, index) : index;
    }
    bool tableViewCanEditRowAtIndexPath(TableView *, const IndexPath &) override { return editable; }
    void tableViewCommitDeleteForRowAtIndexPath(TableView *table, const IndexPath &p) override
    {
        deleted.append(p);
        // Titles, row count and heights all shrink before the table is told, so any count or
        // height it asks for during the deletion already leaves out the row. For example, deleting
        // row 1 of three makes the old row 2 answer as row 1 with its own title.
        titles[size_t(p.section)].removeAt(p.row);
        --sections[size_t(p.section)].rows;
        if (!sections[size_t(p.section)].heights.empty())
            sections[size_t(p.section)].heights.erase(sections[size_t(p.section)].heights.begin() + p.row);
        table->deleteRowsAtIndexPaths({p});
    }

    qreal tableViewHeightForRowAtIndexPath(TableView *, const IndexPath &p) override
    {
        const auto &h = sections[size_t(p.section)].heights;
        return h.empty() ? -1 : h[size_t(p.row)];
    }
    qreal tableViewHeightForHeaderInSection(TableView *, int section) override { return sections[size_t(section)].headerHeight; }
    void tableViewDidSelectRowAtIndexPath(TableView *, const IndexPath &p) override { selected.append(p); }
    QString tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(TableView *, const IndexPath &) override
    {
        return deleteTitle;
    }
};

// A shown phone window holding one table that fills it, under a fast test clock.
class ListFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Timer's scale is shared by every test, so TearDown sets it back to 1.0.
        Timer::setTimeScale(0.01);
        window = std::make_unique<Window>();
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        driver = std::make_unique<ScreenDriver>(window.get());
    }
    void TearDown() override
    {
        // The table goes first while the window and source still exist. If makeTable was never
        // called, or the window already deleted the table, the QPointer is null and the delete
        // does nothing.
        delete table.data();
        window.reset();
        Timer::setTimeScale(1.0);
    }
    TableView *makeTable(TableView::Style style = TableView::Style::Plain)
    {
        table = new TableView(style, window.get());
        table->setGeometry(window->rect());
        table->setDataSource(&source);
        table->setDelegate(&source);
        table->show();
        return table;
    }
    // One section of `rows` rows of the table's row height.
    void oneSection(int rows)
    {
        // A header height of -1 and no per-row heights, so the table's own sizes apply.
        source.sections = {RowsSource::Section{QString(), {}, rows, -1}};
        source.fillTitles();
    }
    QStringList titlesInView() const
    {
        QStringList t;
        // The cast is valid because the source only ever dequeues TitleCell.
        for (TableViewCell *cell : table->visibleCells())
            t << static_cast<TitleCell *>(cell)->title();
        return t;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<ScreenDriver> driver;
    RowsSource source;
    QPointer<TableView> table;
};
