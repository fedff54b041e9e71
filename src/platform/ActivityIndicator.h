#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// The phone's spinning activity indicator: a turning arc, shown while something loads.
class ActivityIndicator : public QWidget
{
    Q_OBJECT
public:
    // A stopped (and so hidden) indicator of 20 × 20 points.
    explicit ActivityIndicator(QWidget *parent = nullptr);

    // Starts turning and shows the indicator.
    void startAnimating();
    // Stops turning and hides the indicator.
    void stopAnimating();
    // Whether the indicator turns.
    bool isAnimating() const;
    // The colour of the arc (grey by default).
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer = nullptr;
    int m_angle = 0;
    QColor m_color;
};
