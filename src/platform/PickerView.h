#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class PickerViewDataSource;
class PickerViewDelegate;
class QVariantAnimation;

// The phone's spinning-wheel picker: one wheel (component) or several side by side, each a
// column of rows of one height, with the row in the middle band being the wheel's selection.
// The user drags or scrolls a wheel (it settles on the nearest row) or taps a row to bring it
// to the middle; either way the delegate hears which row was chosen. Rows come from a data
// source and a delegate, both held weakly.
class PickerView : public QWidget
{
    Q_OBJECT
public:
    // A picker with no wheels until a data source is set.
    explicit PickerView(QWidget *parent = nullptr);
    ~PickerView() override;

    // Sets what the picker shows (held weakly) and reloads.
    void setDataSource(PickerViewDataSource *dataSource);
    // Sets who gives the titles and sizes and hears the choices (held weakly) and reloads.
    void setDelegate(PickerViewDelegate *delegate);

    // Asks the data source and the delegate again for everything; selections are kept where the rows still exist.
    void reloadAllComponents();
    // Asks again for one wheel.
    void reloadComponent(int component);

    // The number of wheels.
    [[nodiscard]] int numberOfComponents() const;
    // The number of rows of a wheel (0 for a wheel that does not exist).
    [[nodiscard]] int numberOfRowsInComponent(int component) const;
    // The height of a wheel's rows.
    [[nodiscard]] double rowHeightForComponent(int component) const;
    // The width of a wheel as laid out.
    [[nodiscard]] double widthForComponent(int component) const;
    // The title of one row ("" when there is none).
    [[nodiscard]] QString titleForRow(int row, int component) const;

    // Brings a row of a wheel into the middle band (the delegate is not told, as on the phone).
    void selectRow(int row, int component, bool animated);
    // The row in the middle band of a wheel, -1 when the wheel has no rows.
    [[nodiscard]] int selectedRowInComponent(int component) const;

    // Fills the picker with a colour under the wheels (transparent by default).
    void setBackgroundColor(const QColor &color);

    // Where a wheel lies inside the picker.
    [[nodiscard]] QRectF componentRect(int component) const;
    // Where a row lies inside the picker right now (it may lie outside the visible part).
    [[nodiscard]] QRectF rowRect(int row, int component) const;
    // The middle band that marks the selected rows.
    [[nodiscard]] QRectF selectionBand(int component) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Wheel
    {
        int rows = 0;
        double rowHeight = 32.0;
        double width = 0.0;
        QStringList titles;
        int selected = 0;
        // The row (fractional while moving) whose middle lies on the band's middle.
        double position = 0.0;
    };

    PickerViewDataSource *dataSource() const;
    PickerViewDelegate *delegate() const;
    Wheel readWheel(int component, int keepSelected) const;
    int componentAt(const QPointF &point) const;
    void settle(int component, int row, bool animated, bool notify);
    void stopAnimation();

    PickerViewDataSource *m_dataSource = nullptr;
    QPointer<QObject> m_dataSourceObject;
    PickerViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    QList<Wheel> m_wheels;
    QColor m_backgroundColor = Qt::transparent;

    int m_dragComponent = -1;
    QPointF m_pressPoint;
    double m_pressPosition = 0.0;
    bool m_dragged = false;
    QPointer<QVariantAnimation> m_animation;
};
