#pragma once

#include <QAbstractButton>

// A button that draws nothing: it lies over a picture that already shows what it does, as the
// phone's custom buttons without title or picture do.
class TransparentButton : public QAbstractButton
{
    Q_OBJECT
public:
    // An invisible button; place it with setGeometry.
    explicit TransparentButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
