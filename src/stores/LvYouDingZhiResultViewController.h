#pragma once

#include "stores/LvYouPicturePage.h"

// The custom-travel result page, one fixed picture; its button across the bottom goes back to
// the form, which keeps what was typed.
class LvYouDingZhiResultViewController : public LvYouPicturePage
{
    Q_OBJECT
public:
    // The height of its picture on the 750-point design.
    static constexpr qreal kPictureHeight = 1206;

    // A page with no view yet.
    explicit LvYouDingZhiResultViewController(QObject *parent = nullptr);

    // Titles the page "定制旅游" and lays its picture with its button.
    void viewDidLoad() override;
    // The button's action: back one step.
    void btnAction();
};
