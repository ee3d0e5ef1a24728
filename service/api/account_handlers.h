#pragma once

#include "service/api/service_context.h"
#include "service/http/route_table.h"

namespace vintra::service {

// The saved-account list of each key:
//   POST "/api/zusername/add" and "/api/zusername/remove": envelopes under the account request
//     pair with key, deviceId, sessionId and z_acc; checksum over z_acc|key|deviceId|sessionId|
//     provider label|add or remove label. The key must have been issued.
//   GET "/api/zusername/list?key=K": a JSON array of the key's account names in the order they
//     were added (empty for a key without accounts or unknown).
void AddAccountRoutes(RouteTable& routes, ServiceContext& context);

}  // namespace vintra::service
