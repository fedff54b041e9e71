#pragma once

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QVariantAnimation;

// A drop-down over part of a screen, below a bar of filter buttons: it dims the area it covers
// and shows a panel at its top that unfolds from height 0. Content goes into panel(); a tap on
// the dimmed part emits cancelled. The owner places it over the area to cover and hides it.
class DropDownPanel : public QWidget
{
    Q_OBJECT
public:
    // A hidden drop-down covering `area` of `parent`, its panel `panelHeight` points high.
    DropDownPanel(const QRect &area, int panelHeight, QWidget *parent = nullptr);

    // The white panel at the top; its direct children unfold with it.
    QWidget *panel() const;
    // The panel's full height.
    int panelHeight() const;
    // Changes the panel's full height (before the next showAnimated).
    void setPanelHeight(int height);
    // The colour that dims the covered area (black at alpha 0.3 by default).
    QColor dimColor() const;
    // Sets the colour that dims the covered area.
    void setDimColor(const QColor &color);
    // Seconds the unfolding takes (0.3 by default; scaled by the timer time scale).
    double animationDuration() const;
    // Sets the seconds the unfolding takes.
    void setAnimationDuration(double seconds);

    // Shows the drop-down: the panel and each of its direct children start at height 0 at the
    // panel's top and grow back to the frames they have now.
    void showAnimated();
    // Whether the unfolding is still running.
    bool isAnimating() const;

signals:
    // The dimmed area below the panel was tapped.
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void finishAnimation();

    QWidget *m_panel = nullptr;
    int m_panelHeight = 0;
    QColor m_dim = QColor(0, 0, 0, 76);
    double m_duration = 0.3;
    QPointer<QVariantAnimation> m_animation;
    QHash<QWidget *, QRect> m_targets;
    bool m_pressedOutside = false;
};
