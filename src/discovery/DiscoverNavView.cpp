/*
 * Sets up the nearby bar's content through its shared base, passing the nearby tab's begin and end
 * editing notification names and a 36-point map button. It then styles that button as a flat icon
 * of 24 points. beginEdit and editEnd hand straight over to the base's editing calls.
 */
#include "discovery/DiscoverNavView.h"

#include "core/AppKeys.h"
#include "core/Theme.h"
#include "platform/ImageNames.h"
#include "platform/Images.h"

#include <QPushButton>

namespace {

// The map button shows its picture only.
constexpr int kMapButtonWidth = 36;

} // namespace

DiscoverNavView::DiscoverNavView(QWidget *parent)
    : NavContentView(AppKeys::kBeginEditNotification, AppKeys::kEndEditNotification, kMapButtonWidth, parent)
{
    setObjectName(QStringLiteral("discoverNavView"));
    QPushButton *map = addressBtn();
    map->setFlat(true);
    map->setIcon(QIcon(Images::named(ImageNames::BarMap)));
    map->setIconSize(QSize(24, 24));
    Theme::styleFlatButton(map);
}

void DiscoverNavView::beginEdit()
{
    beginEditing();
}

void DiscoverNavView::editEnd()
{
    endEditing();
}
