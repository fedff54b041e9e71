/*
 * Keeps one registered host in a file-level pointer, which a host clears when it is destroyed.
 */
#include "core/TabBarHost.h"

namespace {
TabBarHost *g_host = nullptr;
}

TabBarHost::~TabBarHost()
{
    // Only the registered host clears the pointer, so destroying some other host leaves the
    // registration alone.
    if (g_host == this)
        g_host = nullptr;
}

TabBarHost *TabBarHost::shared()
{
    return g_host;
}

void TabBarHost::setShared(TabBarHost *host)
{
    g_host = host;
}
