#pragma once

#include "ObjectStorage.h"

namespace httplib {
class Server;
}
class SampleApi;

// The sample server's routes for the avatar storage: the credentials answer under the API root
// ("postImageOss") and the object-storage stand-in under "/oss/<bucket>/<key>" (PUT and GET).
class AccountRoutes
{
public:
    // Routes that look sessions up through `api`.
    explicit AccountRoutes(SampleApi &api);

    // Adds the routes; call before the API root's catch-all route is added.
    void install(httplib::Server &server);
    // The storage behind the routes (tests).
    [[nodiscard]] ObjectStorage &storage() { return m_storage; }

private:
    SampleApi &m_api;
    ObjectStorage m_storage;
};
