#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// The camera scanner view: shows the camera picture with a hint text and reports each code it
// reads. With the stand-in camera it shows that no camera is there and reports only a scripted code.
class QrScannerView : public QWidget
{
    Q_OBJECT
public:
    // A scanner filling `parent`, showing `hint` under the scan frame.
    QrScannerView(const QString &hint, QWidget *parent = nullptr);

    // The hint text shown.
    QString hint() const;
    // Starts the camera; a scripted code is reported shortly after.
    void startScanning();
    // Stops the camera; nothing more is reported.
    void stopScanning();

signals:
    // A code was read.
    void codeScanned(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_hintLabel = nullptr;
    QLabel *m_cameraLabel = nullptr;
    bool m_scanning = false;
};
