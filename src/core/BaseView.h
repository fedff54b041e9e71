#pragma once

#include <QRect>
#include <QWidget>

// Base of the full-screen page views: a light grey background laid at the view's first frame.
class BaseView : public QWidget
{
    Q_OBJECT
public:
    // A view of the frame, with its background of RGB(246,246,246) as its first subview.
    explicit BaseView(const QRect &frame = QRect(), QWidget *parent = nullptr);

    // The background, which keeps the frame the view had when it was made.
    QWidget *backgroundView() const { return m_background; }

private:
    QWidget *m_background = nullptr;
};
