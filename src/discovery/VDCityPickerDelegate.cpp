/*
 * Empty default bodies, so a delegate overrides only the city picker events it needs.
 */
#include "discovery/VDCityPickerDelegate.h"

void VDCityPickerDelegate::cityPickerControllerDidSelectCity(VDCityPickerController *, const VDCity &)
{
}

void VDCityPickerDelegate::cityPickerControllerDidCancel(VDCityPickerController *)
{
}
