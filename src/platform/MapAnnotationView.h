#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <memory>

class MapAnnotation;

// The mark of one place on the phone's map: a picture (or a drawing of a subclass's own) standing
// on the place's point, moved by its centre offset, with the map's own callout showing the
// place's title while it is selected when canShowCallout is on. Views are reused by identifier.
class MapAnnotationView : public QWidget
{
    Q_OBJECT
public:
    // A view for `annotation`, reused by `reuseIdentifier`.
    MapAnnotationView(const std::shared_ptr<MapAnnotation> &annotation, const QString &reuseIdentifier,
                      QWidget *parent = nullptr);

    // The place shown.
    std::shared_ptr<MapAnnotation> annotation() const { return m_annotation; }
    // Gives a reused view its new place.
    void setAnnotation(const std::shared_ptr<MapAnnotation> &annotation);
    // The identifier the view is reused by.
    QString reuseIdentifier() const { return m_reuseIdentifier; }
    // The picture (none: the view draws itself).
    QPixmap image() const { return m_image; }
    // Sets the picture; the view takes its size.
    void setImage(const QPixmap &image);
    // How far the view's centre stands from the place's point (negative y: above it).
    QPoint centerOffset() const { return m_centerOffset; }
    // Sets how far the view's centre stands from the place's point.
    void setCenterOffset(const QPoint &offset) { m_centerOffset = offset; }
    // Whether the map's own callout shows the title while the view is selected.
    bool canShowCallout() const { return m_canShowCallout; }
    // Turns the map's own callout on or off.
    void setCanShowCallout(bool show) { m_canShowCallout = show; }
    // Whether the view is selected.
    bool isSelected() const { return m_selected; }

    // Stacking of marks: a view of a higher priority stands above every view of a lower one;
    // among equals the selected view stands on top, then the place added last.
    static constexpr int kZPriorityDefault = 500;
    // The user's own position stands above the places around it.
    static constexpr int kZPriorityUserLocation = 750;
    // Above every mark (a callout drawn as a view of its own).
    static constexpr int kZPriorityMax = 1000;
    // How high the view stands among the marks.
    int zPriority() const { return m_zPriority; }
    // Sets how high the view stands among the marks (takes effect as the map restacks).
    void setZPriority(int priority) { m_zPriority = priority; }

signals:
    // The view was tapped (the map selects it).
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    friend class SystemMapView;
    void setSelected(bool selected) { m_selected = selected; update(); }

    std::shared_ptr<MapAnnotation> m_annotation;
    QString m_reuseIdentifier;
    QPixmap m_image;
    QPoint m_centerOffset;
    bool m_canShowCallout = false;
    int m_zPriority = kZPriorityDefault;
    bool m_selected = false;
    bool m_pressed = false;
};
