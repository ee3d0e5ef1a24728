#pragma once

#include "codec/json_lookup.h"
#include "service/api/service_context.h"
#include "service/http/route_table.h"

namespace vintra::service {

// POST "/api/setup": the start-up exchange. The envelope (start-up request pair) carries
// deviceId, deviceUsername and sessionId, its checksum over deviceUsername|deviceId|sessionId.
// The device gets its key (issued on its first setup), and the answer, enciphered under the
// start-up answer pair, carries `settings`, `urls` and the service `session`.
void AddSetupRoute(RouteTable& routes, ServiceContext& context);

// The answer's JSON before encipherment, for the key of the device.
Json SetupAnswer(const ServiceContext& context, const QString& key);

}  // namespace vintra::service
