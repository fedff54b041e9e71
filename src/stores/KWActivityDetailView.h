#pragma once

#include <QWidget>

class QLabel;

// One item of a package in a deal's body, 35 points high: what it is, how many, what it costs.
class KWActivityDetailView : public QWidget
{
    Q_OBJECT
public:
    // The row's height in the body.
    static constexpr int kHeight = 35;

    // An empty item row as wide as the screen.
    explicit KWActivityDetailView(QWidget *parent = nullptr);

    // The item ("commodity").
    QLabel *detailLabel1() const { return m_detailLabel1; }
    // The quantity ("amount").
    QLabel *detailLabel2() const { return m_detailLabel2; }
    // The price ("price").
    QLabel *detailLabel3() const { return m_detailLabel3; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_detailLabel1 = nullptr;
    QLabel *m_detailLabel2 = nullptr;
    QLabel *m_detailLabel3 = nullptr;
};
