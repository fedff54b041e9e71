#pragma once

#include "discovery/CallOutAnnotationViewDelegate.h"
#include "platform/MapAnnotationView.h"
#include "platform/WeakDelegate.h"

// The map component's callout bubble over a pin: a white rounded box with an arrow down to the
// pin and a shadow, holding content of its data source's making. A tap reports whether it lay
// in the right-hand 48 points (the directions mark).
class CallOutAnnotationView : public MapAnnotationView
{
    Q_OBJECT
public:
    // The reuse identifier of bubbles.
    static inline const QString kIdentifier = QStringLiteral("CalloutView");
    // The height of the arrow below the box.
    static constexpr int kArrowHeight = 15;
    // The width of the right-hand part that reports isRight.
    static constexpr int kRightWidth = 48;

    // A bubble for `annotation`, telling `delegate` of taps.
    CallOutAnnotationView(const std::shared_ptr<MapAnnotation> &annotation, const QString &reuseIdentifier,
                          CallOutAnnotationViewDelegate *delegate, QWidget *parent = nullptr);

    // The view the content goes on (the bubble less its arrow).
    QWidget *contentView() const { return m_contentView; }
    // Takes `content`: the bubble gets its size plus the arrow; old content goes.
    void setContent(QWidget *content);
    // Whether a tap at `x` (the bubble's own coordinates) lies in the right-hand part.
    bool isRightAt(int x) const { return width() - x < kRightWidth; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    WeakDelegate<CallOutAnnotationViewDelegate> m_delegate;
    QWidget *m_contentView = nullptr;
};
