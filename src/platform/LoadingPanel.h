#pragma once

#include <QString>
#include <QWidget>

class ImageView;
class QLabel;

// The loading panel of a screen: 100 × 100 points centred in the screen's view, the frames
// "loading_1" … "loading_4" and back played over 2 seconds without end, and a caption below.
class LoadingPanel : public QWidget
{
    Q_OBJECT
public:
    // A panel centred in `parent` with the usual caption "努力加载中…"; it starts playing at once.
    explicit LoadingPanel(QWidget *parent, const QString &caption = QStringLiteral("努力加载中…"));

    // The frame animation.
    ImageView *imageView() const;
    // The caption label.
    QLabel *captionLabel() const;
    // The frame names played, in order.
    static QStringList frameNames();

private:
    ImageView *m_imageView = nullptr;
    QLabel *m_caption = nullptr;
};
