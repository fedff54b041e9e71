#pragma once

#include "model/UserInfoModel.h"

class ImageView;
class QLabel;
class QWidget;

// What the rows of both contact levels show alike, built into a row's content: the round
// avatar, the name, the masked phone, the join time and the separator along the bottom, laid
// out for a row 66 points high. The first level adds its badge beside them.
class ContactRowParts
{
public:
    // The height of a contact row.
    static constexpr int secondHeight = 66;
    // The height of the separator along its bottom.
    static constexpr int lineHeight = 1;
    // The side of the round avatar: 66 / 7 × 5, in single precision as the layout is drawn.
    static qreal avatarSide();

    // Builds the parts into `content` (the row's content view, which owns them).
    explicit ContactRowParts(QWidget *content);

    // Shows `contact`: avatar, name, phone masked in the middle, join time as sent.
    void setData(const UserInfoModel &contact);
    // Lays the parts out in a row `width` wide: the text column ends 8 before `textRight`, the
    // separator keeps `lineInset` from both sides.
    void layout(int width, qreal textRight, int lineInset);

    // The contact's avatar.
    ImageView *head = nullptr;
    // The contact's name.
    QLabel *nameLabel = nullptr;
    // "手机号:" and the masked phone.
    QLabel *phoneLabel = nullptr;
    // "加入时间:" and the join time.
    QLabel *addTime = nullptr;
    // The separator along the bottom.
    QWidget *lineView = nullptr;
};
