#pragma once

#include "platform/TableViewCell.h"

#include <QPointer>
#include <QString>

// A row that builds all of its content anew on every fill: what the last fill built is removed
// first, so a refilled row holds as many views as a new one. The content is built for the row's
// size and built again when the table gives the row another size.
class RebuiltCell : public TableViewCell
{
    Q_OBJECT
public:
    // A row dequeued by `reuseIdentifier`, as wide as the screen until its table places it.
    explicit RebuiltCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

protected:
    // Removes what the last fill built and builds the row again (call from the data setter).
    void rebuild();
    // Builds the row's content on `holder`, which fills the row's content view.
    virtual void build(QWidget *holder) = 0;

    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_holder;
};
