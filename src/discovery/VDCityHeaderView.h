#pragma once

#include "platform/ReusableView.h"

#include <QString>

class QLabel;

// The header of a letter of the city picker's list: the letter on the header strip.
class VDCityHeaderView : public ReusableView
{
    Q_OBJECT
public:
    // The reuse identifier of the header.
    static inline const QString kIdentifier = QStringLiteral("VDCityHeaderView");

    // A header dequeued by `reuseIdentifier`.
    explicit VDCityHeaderView(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    // The letter shown.
    QString title() const;
    // Shows `title` on the label.
    void setTitle(const QString &title);
    // The label, 16 points, 10 points in from the left.
    QLabel *titleLabel() const { return m_titleLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_titleLabel = nullptr;
};
