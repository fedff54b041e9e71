/*
 * Default body of the one hook: the tapped city is ignored, so overriding is optional.
 */
#include "discovery/VDCityGroupCellDelegate.h"

void VDCityGroupCellDelegate::cityGroupCellDidSelectCity(const VDCity &)
{
}
