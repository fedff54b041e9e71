#pragma once

#include <QWidget>

class QVariantAnimation;

// The thin load-progress line a web page shows on the navigation bar.
class WebViewProgressBar : public QWidget
{
    Q_OBJECT
public:
    // A 2-point line, empty.
    explicit WebViewProgressBar(QWidget *parent = nullptr);

    // The progress shown, from 0 to 1.
    double progress() const;
    // Shows `progress` (0 to 1), sliding there when `animated`; the line fades out at 1.
    void setProgress(double progress, bool animated);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_progress = 0.0;
    double m_shown = 0.0;
    QVariantAnimation *m_animation = nullptr;
};
