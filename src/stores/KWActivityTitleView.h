#pragma once

#include <QWidget>

class QLabel;

// The title row of one package in a deal's body, 35 points high.
class KWActivityTitleView : public QWidget
{
    Q_OBJECT
public:
    // The row's height in the body.
    static constexpr int kHeight = 35;

    // An empty title row as wide as the screen.
    explicit KWActivityTitleView(QWidget *parent = nullptr);

    // The package's title.
    QLabel *mainTitleLabel() const { return m_mainTitleLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_mainTitleLabel = nullptr;
    QWidget *m_line = nullptr;
};
