#pragma once

#include <httplib.h>

#include "service/api/service_context.h"

namespace vintra::service {

// GET "/api/servers": the game servers as JSON, [{"id": ..., "name": ...}] in the store's order,
// for the clone page's server choice.
void AddServerListRoute(httplib::Server& server, ServiceContext& context);

}  // namespace vintra::service
