/*
 * An unfocusable button whose empty paintEvent leaves only a click area.
 */
#include "stores/TransparentButton.h"

TransparentButton::TransparentButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TransparentButton::paintEvent(QPaintEvent *)
{
}
