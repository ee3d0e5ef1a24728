#pragma once

#include "service/api/service_context.h"
#include "service/http/route_table.h"

namespace vintra::service {

// GET "/api/servers": the game servers as JSON, [{"id": ..., "name": ...}] in the store's order,
// for the clone page's server choice.
void AddServerListRoute(RouteTable& routes, ServiceContext& context);

}  // namespace vintra::service
