/*
 * Stores the single services pointer: setShared replaces it, shared reads it.
 */
#include "core/AppServices.h"

namespace {
AppServices *g_services = nullptr;
}

AppServices *AppServices::shared()
{
    return g_services;
}

void AppServices::setShared(AppServices *services)
{
    g_services = services;
}
