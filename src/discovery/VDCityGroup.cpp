/*
 * Names an empty letter group; its cities are added through the non-const arrayCitys().
 */
#include "discovery/VDCityGroup.h"

VDCityGroup::VDCityGroup(const QString &groupName)
    : m_groupName(groupName)
{
}
