#pragma once

#include <QWidget>

#include <functional>

// The black view of the photo browser and of its pages, which lays its parts out again whenever
// its size changes (the browser presented, the phone turned).
class PBBlackView : public QWidget
{
    Q_OBJECT
public:
    // A black view handing itself to `layout` after every change of its size.
    explicit PBBlackView(std::function<void(QWidget *view)> layout, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::function<void(QWidget *)> m_layout;
};
