#pragma once

#include "service/http/route_table.h"
#include "service/sandbox/sandbox_context.h"

namespace vintra::service {

// The login side of the sandbox's ID host:
//   GET /sso-return       where the SSO host sends a login back: ?result=succ&ticket=T sets this
//                         host's session cookies, and every known result redirects (301,
//                         relative) to /login-game with mess=succ or err=2001 / err=2005. A
//                         request naming a Content-Type without a body is refused (400).
//   GET /login-game       where a login ends: says whether it succeeded (mess=succ) or why not
//   GET /captcha?u=NAME   the account's current captcha as an SVG picture; 404 for an unknown name
//   POST anything         refused (405): no form ever comes to this host
void AddIdLoginRoutes(RouteTable& routes, SandboxContext& context);

}  // namespace vintra::service
