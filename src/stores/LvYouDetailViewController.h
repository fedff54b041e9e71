#pragma once

#include "stores/LvYouPicturePage.h"

// The travel detail page, the same fixed picture for every attraction; its button at the bottom
// right opens the order page.
class LvYouDetailViewController : public LvYouPicturePage
{
    Q_OBJECT
public:
    // The height of its picture on the 750-point design.
    static constexpr qreal kPictureHeight = 2070;

    // A page with no view yet.
    explicit LvYouDetailViewController(QObject *parent = nullptr);

    // Titles the page "详情" and lays its picture with its button.
    void viewDidLoad() override;
    // The button's action: pushes a new order page.
    void btnAction();
};
