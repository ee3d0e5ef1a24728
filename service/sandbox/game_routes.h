#pragma once

#include "service/http/route_table.h"
#include "service/sandbox/sandbox_context.h"

namespace vintra::service {

// The game side of the sandbox's ID host:
//   GET /play-game?_svid=ID&mode=keep&checkAgree=True   with the login cookies: JSON
//       {"ret":1,"url":"https://<id host>/game/ID/play?...&key=K&..."} with a new game key,
//       {"ret":-3} for cookies of no session, {"ret":9} for a server in maintenance,
//       {"ret":0} for an unknown server, {"ret":-1} for a request that is not what the
//       server-game page sends (request_checks.h)
//   GET /game/ID/play?key=K        the page a game key opens (403 for a key never handed out)
//   GET /game/ID/config.xml        the server's configuration document, naming the game socket
//                                  (404 for an unknown server)
void AddGameRoutes(RouteTable& routes, SandboxContext& context);

}  // namespace vintra::service
