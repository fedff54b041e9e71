#pragma once

#include "platform/TableViewCell.h"

#include <QList>
#include <QString>

class MainPageControl;
class QAbstractButton;
class QLabel;
class ScrollView;
class SearchTypeModel;
class TableView;

// One of the five home categories: a coloured title, a big picture and a grid of coloured item
// buttons, paged sideways over two screens when the category has more than four items. A tapped
// item is told by its id; the home screen opens what it stands for.
class CategoryCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("CatagoryCellID");

    // A category row dequeued by `reuseIdentifier`.
    explicit CategoryCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free category row of the table, or a new one.
    static CategoryCell *cellWithTableView(TableView *tableView);

    // Shows `info` (kept; the row writes the page shown into it); `isFirst` for the first category's grid.
    void setData(SearchTypeModel *info, bool isFirst);
    // Acts as a tap on the button with `tag` (0 the big picture, i + 1 item i): an item says itemChosen.
    void btnAction(int tag);

    // The buttons: the big picture first, then one per item.
    const QList<QAbstractButton *> &btnList() const { return m_btnList; }
    // The sideways pager.
    ScrollView *scrollView() const { return m_scrollView; }
    // The page indicator.
    MainPageControl *pageControl() const { return m_pageControl; }
    // The title.
    QLabel *titleLable() const { return m_titleLable; }

signals:
    // The item of `typeId` was tapped.
    void itemChosen(const QString &typeId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();
    void scrollViewDidScroll();

    SearchTypeModel *m_info = nullptr;
    bool m_isFirst = false;
    QWidget *m_titleTag = nullptr;
    QLabel *m_titleLable = nullptr;
    ScrollView *m_scrollView = nullptr;
    MainPageControl *m_pageControl = nullptr;
    QList<QAbstractButton *> m_btnList;
    bool m_placing = false;
};
