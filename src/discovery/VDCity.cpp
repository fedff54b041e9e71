/*
 * Builds a city entry from an area row: the id and name come across directly, and the pinyin fills
 * three fields.
 */
#include "discovery/VDCity.h"

#include "model/AreaModel.h"

VDCity::VDCity(const AreaModel &area)
    : m_cityID(area.areaID())
    , m_cityName(area.areaName())
    , m_shortName(area.areaPY())
    , m_pinyin(area.areaPY())
    , m_initials(area.areaPY())
{
}
