#pragma once

#include <httplib.h>

#include "service/sandbox/sandbox_context.h"

namespace vintra::service {

// The login side of the sandbox's ID host:
//   GET /login-game       where a login ends: says whether it succeeded (mess=succ) or why not
//   GET /captcha?u=NAME   the account's current captcha as an SVG picture; 404 for an unknown name
void AddIdLoginRoutes(httplib::Server& server, SandboxContext& context);

}  // namespace vintra::service
