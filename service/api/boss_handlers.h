#pragma once

#include "service/api/service_context.h"
#include "service/http/route_table.h"

namespace vintra::service {

// The boss configurations of each key:
//   POST "/api/autoboss/save": envelope (account request pair) with key, deviceId, sessionId, id,
//     name and buffs (an array of texts); checksum over id|key|sessionId|deviceId. Saving an id
//     the key already has replaces it in place.
//   POST "/api/autoboss/remove": the same without name and buffs.
//   GET "/api/autoboss/<key>": a plain JSON array of the key's configurations {id, name, buffs}
//     in the order first saved. A key that has none, or that was never issued, gets [] (the
//     launcher then shows an empty list rather than an error).
void AddBossRoutes(RouteTable& routes, ServiceContext& context);

}  // namespace vintra::service
