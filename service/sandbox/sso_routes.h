#pragma once

#include <httplib.h>

#include "service/sandbox/sandbox_context.h"

namespace vintra::service {

// The sandbox's SSO host:
//   POST /alogin            the login form (u, p, u1, fp, apikey, pid "565", sendbtn, and with a
//                           captcha token and imgcode). Redirects to /alogin/continue, which
//                           redirects to the ID host's /login-game with mess=succ (and the login
//                           cookies set) or err=2001 / err=2005. A form with a field missing or
//                           another pid ends on /alogin/error, on this host.
//   GET /alogin/continue    ?result=succ|2001|2005
//   GET /alogin/error
void AddSsoRoutes(httplib::Server& server, SandboxContext& context);

}  // namespace vintra::service
