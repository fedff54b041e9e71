#pragma once

#include "app/JRTabbar.h"

#include <QPointer>

class QPainter;
class QVariantAnimation;

// The application's tab bar: light grey with a hairline on top, four 48-point item buttons and
// a raised 74 × 73 middle button whose upper part rises above the bar (drawn, but taking no
// touches). Around the middle button a gold ring is drawn anew each time the wealth tab is chosen.
class TabBarView : public JRTabbar
{
    Q_OBJECT
public:
    // The bar over `items`; see JRTabbar.
    TabBarView(int barHeight, const QList<JRTabbarItem> &items, SelectBlock selectBtnClick, QWidget *parent = nullptr);
    ~TabBarView() override;

    // Shows the ring around the middle button and draws it anew from the top.
    void showMidBtnBorder();
    // Hides the ring.
    void hiddenMidBtnBorder();
    // Animates the ring's stroke from nothing to whole in 1.0 s (a running drawing starts over).
    void drawLineAnimation();
    // Whether the ring is shown.
    bool isMidBtnBorderShown() const;
    // How much of the ring is drawn, 0 to 1.
    double ringProgress() const;
    // Whether the ring has ever been made.
    bool hasRing() const;
    // Centre of the ring in bar coordinates.
    QPointF ringCenter() const;
    // Radius of the ring in points.
    static double ringRadius();

protected:
    void createUI() override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class TabBarOverhang;
    void syncOverhang();
    void paintRaisedParts(QPainter &painter, const QPointF &barOrigin) const;

    QPointer<QWidget> m_overhang;
    QPointer<QVariantAnimation> m_ringAnimation;
    bool m_ringMade = false;
    bool m_ringShown = false;
    double m_ringProgress = 0.0;
};
