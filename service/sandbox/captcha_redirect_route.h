#pragma once

#include "service/http/route_table.h"

namespace vintra::service {

class PublisherSandbox;

// On the main service: GET /api/publisher-captcha?username=NAME redirects (302) to the captcha
// picture of that account on the sandbox's ID host, so the launcher's login page can show it.
// Without a sandbox (null) the answer is 404.
void AddPublisherCaptchaRoute(RouteTable& routes, PublisherSandbox* sandbox);

}  // namespace vintra::service
