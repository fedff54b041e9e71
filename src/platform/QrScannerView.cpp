/*
 * Shows a dark panel with a tint-coloured square scan frame, a grey label filling the frame and
 * the hint text 20 pixels below it. startScanning only sets a flag and arms one check through
 * Timer::after with a delay of 0.3; that check takes any scripted result from QrScanner and emits
 * codeScanned with it. Stopping before then, or deleting the view, turns the check into a no-op,
 * and a second start while scanning arms nothing.
 */
#include "platform/QrScannerView.h"

#include "platform/Label.h"
#include "platform/QrScanner.h"
#include "platform/SystemStyle.h"
#include "platform/Timer.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace {
QRect scanFrame(const QSize &size)
{
    // Two thirds of the shorter side, centred across and a third of the free height down; a 300 by
    // 600 view gives a 200 square at (50, 133).
    const int side = qMin(size.width(), size.height()) * 2 / 3;
    return QRect((size.width() - side) / 2, (size.height() - side) / 3, side, side);
}
}

QrScannerView::QrScannerView(const QString &hint, QWidget *parent)
    : QWidget(parent)
    , m_hintLabel(new Label(hint, this))
    , m_cameraLabel(new Label(QStringLiteral("未检测到摄像头"), this))
{
    setObjectName(QStringLiteral("qrScannerView"));
    m_hintLabel->setObjectName(QStringLiteral("scannerHint"));
    m_hintLabel->setAlignment(Qt::AlignCenter);
    m_hintLabel->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
    m_cameraLabel->setAlignment(Qt::AlignCenter);
    m_cameraLabel->setStyleSheet(QStringLiteral("color: rgb(160,160,160); font-size: 12px;"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(30, 30, 30));
    setPalette(pal);
    if (parent)
        setGeometry(parent->rect());
}

QString QrScannerView::hint() const
{
    return m_hintLabel->text();
}

void QrScannerView::startScanning()
{
    if (m_scanning)
        return;
    m_scanning = true;
    QPointer<QrScannerView> self(this);
    Timer::after(0.3, this, [self]() {
        if (!self || !self->m_scanning)
            return;
        if (std::optional<QString> text = QrScanner::takeScriptedResult())
            emit self->codeScanned(*text);
    });
}

void QrScannerView::stopScanning()
{
    m_scanning = false;
}

void QrScannerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRect frame = scanFrame(size());
    m_cameraLabel->setGeometry(frame);
    m_hintLabel->setGeometry(0, frame.bottom() + 20, width(), 24);
}

void QrScannerView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(SystemStyle::tintColor(), 2));
    painter.drawRect(scanFrame(size()));
}
