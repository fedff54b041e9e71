#pragma once

#include "model/StoreInfoModel.h"

#include <QRect>
#include <QWidget>

class ImageView;
class QLabel;

// A store's callout content on the nearby map: its picture, name, the line of score, sales and
// spend per person, and the directions mark on the right.
class MapItemView : public QWidget
{
    Q_OBJECT
public:
    // The height of the content (the bubble adds its arrow).
    static constexpr int kContentHeight = 48;

    // The content for `info`.
    explicit MapItemView(const StoreInfoModel &info, QWidget *parent = nullptr);

    // The content's size for `info` on a screen `screenWidth` points wide: the wider of the name
    // and the detail line (75 points of room beside it), at most the screen less 116 points,
    // plus 106 for the picture and the mark.
    [[nodiscard]] static QRect getRectWithInfo(const StoreInfoModel &info, int screenWidth);
    // The same for the phone's screen.
    [[nodiscard]] static QRect getRectWithInfo(const StoreInfoModel &info);

    // The store shown.
    const StoreInfoModel &info() const { return m_info; }
    // The name and the detail line.
    QLabel *nameLable() const { return m_nameLable; }
    QLabel *contentLable() const { return m_contentLable; }

private:
    StoreInfoModel m_info;
    ImageView *m_leftImage = nullptr;
    QLabel *m_rightImage = nullptr;
    QLabel *m_nameLable = nullptr;
    QLabel *m_contentLable = nullptr;
};
