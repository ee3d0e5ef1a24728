#pragma once

#include <string>
#include <vector>

#include "service/api/service_context.h"
#include "service/http/route_table.h"

namespace vintra::service {

// The server selector page: one button per game server, which buildAction() (run by the launcher
// once the page has loaded) wires to serverApp.join(id).
std::string GameServerPage(const std::vector<GameServer>& servers);

// GET "/api/game-server" (the launcher adds "?t=..." against caches): the page above.
void AddGameServerRoute(RouteTable& routes, ServiceContext& context);

}  // namespace vintra::service
