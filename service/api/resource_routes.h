#pragma once

#include "service/api/service_context.h"
#include "service/http/route_table.h"

namespace vintra::service {

// GET "/resources/<name>": the bytes of a resource of the catalog; 404 for any other name.
void AddResourceRoutes(RouteTable& routes, ServiceContext& context);

}  // namespace vintra::service
