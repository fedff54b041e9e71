#pragma once

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QPropertyAnimation;

// The older personal centre's level bar: a rounded track with a bar that grows to a width given
// in points. Its tints run the other way from the phone's progress view: the progress tint paints
// the track (the widget itself), the track tint the moving bar.
class HNProgressView : public QWidget
{
    Q_OBJECT
public:
    // The lowest and highest height the widget takes.
    static constexpr double kMinHeight = 5.0;
    static constexpr double kMaxHeight = 100.0;

    // A bar of the frame, its height clamped to 5 to 100 points, the track a pale blue.
    explicit HNProgressView(const QRect &frame, QWidget *parent = nullptr);

    // The height after clamping.
    [[nodiscard]] double progressHeight() const { return m_progressHeight; }
    // Clamps `height` to 5 to 100, takes it as the widget's height and empties the bar at once.
    void setProgressHeight(double height);
    // The bar's width in points (not a fraction).
    [[nodiscard]] double progressValue() const { return m_progressValue; }
    // Grows or shrinks the bar to `value` points (negatives as 0, capped at the widget's width),
    // animated over value × 0.5 / width + 0.5 seconds; a widget without width sets it at once.
    void setProgressValue(double value);
    // The track's colour (the widget's own background).
    [[nodiscard]] QColor progressTintColor() const { return m_progressTintColor; }
    // Paints the track.
    void setProgressTintColor(const QColor &color);
    // The moving bar's colour.
    [[nodiscard]] QColor trackTintColor() const { return m_trackTintColor; }
    // Paints the moving bar.
    void setTrackTintColor(const QColor &color);
    // The moving bar, made on first use.
    QWidget *progressView();
    // Where the bar is going.
    [[nodiscard]] QRect rectProgressView() const { return m_rectProgressView; }
    // The seconds the last change of value took to animate (0 when it was set at once).
    [[nodiscard]] double lastAnimationSeconds() const { return m_lastAnimationSeconds; }
    // The corner radius of the track and the bar: half the height.
    [[nodiscard]] double cornerRadius() const { return m_progressHeight / 2.0; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setHeightRestrictionOfFrame(double height);

    double m_progressHeight = kMinHeight;
    double m_progressValue = 0.0;
    QColor m_progressTintColor;
    QColor m_trackTintColor;
    QPointer<QWidget> m_progressView;
    QRect m_rectProgressView;
    double m_lastAnimationSeconds = 0.0;
    QPointer<QPropertyAnimation> m_animation;
};
