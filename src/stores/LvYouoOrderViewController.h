#pragma once

#include "stores/LvYouPicturePage.h"

// The travel order page, one fixed picture; its button at the bottom right goes back to the
// detail page. Nothing is ordered.
class LvYouoOrderViewController : public LvYouPicturePage
{
    Q_OBJECT
public:
    // The height of its picture on the 750-point design.
    static constexpr qreal kPictureHeight = 1326;

    // A page with no view yet.
    explicit LvYouoOrderViewController(QObject *parent = nullptr);

    // Titles the page "订单填写" and lays its picture with its button.
    void viewDidLoad() override;
    // The button's action: back one step.
    void btnAction();
};
