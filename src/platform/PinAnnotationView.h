#pragma once

#include "platform/MapAnnotationView.h"

#include <QColor>

// The map's own drop pin: a coloured head on a needle whose tip is the place, dropped onto the
// map when it first shows.
class PinAnnotationView : public MapAnnotationView
{
    Q_OBJECT
public:
    // The pin colours the map offers.
    enum class PinColor { Red, Green, Purple };

    // A red pin for `annotation`, reused by `reuseIdentifier`.
    PinAnnotationView(const std::shared_ptr<MapAnnotation> &annotation, const QString &reuseIdentifier,
                      QWidget *parent = nullptr);

    // The pin's colour.
    PinColor pinColor() const { return m_pinColor; }
    // Sets the pin's colour.
    void setPinColor(PinColor color);
    // Whether the pin drops onto the map when it first shows.
    bool animatesDrop() const { return m_animatesDrop; }
    // Turns the drop on or off.
    void setAnimatesDrop(bool drop) { m_animatesDrop = drop; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PinColor m_pinColor = PinColor::Red;
    bool m_animatesDrop = false;
};
