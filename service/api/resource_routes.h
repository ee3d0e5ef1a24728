#pragma once

#include <httplib.h>

#include "service/api/service_context.h"

namespace vintra::service {

// GET "/resources/<name>": the bytes of a resource of the catalog; 404 for any other name.
void AddResourceRoutes(httplib::Server& server, ServiceContext& context);

}  // namespace vintra::service
