/*
 * Subclasses override only the calls they need; every call not overridden falls back to the plain
 * answer returned here.
 */
#include "platform/PickerViewDelegate.h"

QString PickerViewDelegate::pickerViewTitleForRow(PickerView *, int, int)
{
    return QString();
}

double PickerViewDelegate::pickerViewRowHeightForComponent(PickerView *, int)
{
    return 32.0;
}

double PickerViewDelegate::pickerViewWidthForComponent(PickerView *, int)
{
    return 0.0;
}

void PickerViewDelegate::pickerViewDidSelectRow(PickerView *, int, int) {}
