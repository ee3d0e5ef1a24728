#pragma once

#include "service/http/route_table.h"
#include "service/sandbox/sandbox_context.h"

namespace vintra::service {

// The sandbox's SSO host:
//   POST /alogin         the login form: a relative 307 to /alogin/check, which keeps it
//   POST /alogin/check   checks the request (request_checks.h) and the login, then redirects
//                        (307) to the ID host's /sso-return with result=succ and a ticket (and
//                        the SSO cookie set), or result=2001 / 2005. A refused request ends on
//                        /alogin/error?refused=NAME (303), on this host, without a login attempt.
//   GET /alogin/error    says what was refused
void AddSsoRoutes(RouteTable& routes, SandboxContext& context);

}  // namespace vintra::service
