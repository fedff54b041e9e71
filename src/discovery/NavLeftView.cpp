/*
 * Builds the home bar's content strip on NavContentView, handing it the main begin and end edit
 * notification keys and a 72-wide left button, then dresses that button as the city picker;
 * editBegin and editEnd only forward to the base's beginEditing and endEditing.
 */
#include "discovery/NavLeftView.h"

#include "core/AppKeys.h"
#include "core/Theme.h"
#include "platform/Images.h"

#include <QPushButton>

namespace {

// Room for the city name of up to four characters and its arrow.
constexpr int kCityButtonWidth = 72;

} // namespace

NavLeftView::NavLeftView(QWidget *parent)
    : NavContentView(AppKeys::kMainBeginEditNotification, AppKeys::kMainEndEditNotification, kCityButtonWidth, parent)
{
    setObjectName(QStringLiteral("navLeftView"));
    QPushButton *city = addressBtn();
    city->setFont(Theme::systemFont(15));
    city->setIcon(QIcon(Images::named(QStringLiteral("nav_down"))));
    city->setIconSize(QSize(10, 10));
    // Right-to-left layout puts the icon after the text, so the down arrow trails the city name.
    city->setLayoutDirection(Qt::RightToLeft);
    Theme::styleFlatButton(city, Qt::white);
}

void NavLeftView::editBegin()
{
    beginEditing();
}

void NavLeftView::editEnd()
{
    endEditing();
}
