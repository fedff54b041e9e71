#pragma once

#include <QColor>
#include <QWidget>

// The phone's on/off switch: a rounded track with a round knob, filled with its on colour while
// on. A tap flips it and tells valueChanged; setting it from code tells nothing, as on the phone.
class Switch : public QWidget
{
    Q_OBJECT
public:
    // A switch that is off, of the phone's own size (51 × 31).
    explicit Switch(QWidget *parent = nullptr);

    // Whether the switch is on.
    [[nodiscard]] bool isOn() const { return m_on; }
    // Turns the switch on or off from code (valueChanged is not emitted).
    void setOn(bool on);
    // The track's colour while on (the system green by default).
    [[nodiscard]] QColor onTintColor() const { return m_onTint; }
    // Changes the track's colour while on.
    void setOnTintColor(const QColor &color);

    QSize sizeHint() const override;

signals:
    // The user flipped the switch.
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_on = false;
    bool m_pressed = false;
    QColor m_onTint;
};
