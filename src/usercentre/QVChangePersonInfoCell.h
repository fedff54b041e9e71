#pragma once

#include "platform/TableViewCell.h"

#include <QPointer>
#include <QString>

class ImageView;
class QLabel;
class QPushButton;

// A row of the profile page: a title on the left, the value on the right and an arrow, under a
// thin line. The spacer row shows nothing and takes no touches; the last row is a logout button.
class QVChangePersonInfoCell : public TableViewCell
{
    Q_OBJECT
public:
    // What the row shows.
    enum class Kind { Field, Spacer, Logout };

    // The reuse identifier of these rows.
    static const QString kReuseIdentifier;

    // A row dequeued by `reuseIdentifier`.
    explicit QVChangePersonInfoCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    // Fills the row: a field with its title and value, the spacer or the logout button.
    void setData(Kind kind, const QString &title = QString(), const QString &info = QString());
    // What the row shows now.
    Kind kind() const { return m_kind; }

    // The title on the left.
    QLabel *titleLabel() const;
    // The value on the right.
    QLabel *infoLabel() const;
    // The arrow at the right end.
    ImageView *arrowView() const;
    // The logout button (shown on the last row only).
    QPushButton *logoutButton() const;

    // Margin of the title from the left edge.
    static constexpr int leftMargin = 20;
    // Width of the title.
    static constexpr int titleLabelWidth = 120;
    // Width of the value.
    static constexpr int infoLabelWidth = 150;

signals:
    // The logout button was tapped.
    void logoutTapped();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setFrame();

    Kind m_kind = Kind::Field;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_infoLabel = nullptr;
    ImageView *m_arrowView = nullptr;
    QWidget *m_line = nullptr;
    QPushButton *m_logoutButton = nullptr;
};
