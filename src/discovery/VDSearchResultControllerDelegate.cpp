/*
 * Empty default body, so implementers need not handle search result taps.
 */
#include "discovery/VDSearchResultControllerDelegate.h"

void VDSearchResultControllerDelegate::searchResultControllerDidSelectCity(const VDCity &)
{
}
