#pragma once

#include <QString>
#include <QWidget>

// A row, grid cell or header that a list keeps for reuse once it scrolls out of view: it
// carries the identifier it is dequeued by and is told before it is filled again.
class ReusableView : public QWidget
{
    Q_OBJECT
public:
    // A view dequeued by `reuseIdentifier` (an empty identifier: never reused).
    explicit ReusableView(const QString &reuseIdentifier = QString(), QWidget *parent = nullptr);

    // The identifier the list dequeues this view by.
    QString reuseIdentifier() const;
    // Called before a reused view is handed out again: clear what the last row left.
    virtual void prepareForReuse();

private:
    QString m_reuseIdentifier;
};
