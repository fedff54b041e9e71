#pragma once

#include "platform/ReusableView.h"

class QLabel;

// A section header or footer of a table: a reusable view with a title label (the plain
// table's grey title bar when the data source gives only a title).
class TableViewHeaderFooterView : public ReusableView
{
    Q_OBJECT
public:
    // A header or footer dequeued by `reuseIdentifier`.
    explicit TableViewHeaderFooterView(const QString &reuseIdentifier = QString(), QWidget *parent = nullptr);

    // The title label, 10 points in from the left.
    QLabel *textLabel() const;
    // Sets the title.
    void setTitle(const QString &title);
    // The title.
    QString title() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_label = nullptr;
};
