#pragma once

#include <optional>
#include <string>

#include "service/http/http_request.h"
#include "service/sandbox/sandbox_context.h"

namespace vintra::service {

// What the publisher refuses, so that a slip in the launcher's requests fails here as it would
// there. Each check names the first field, parameter or header that is not what the publisher's
// own pages send (the values come from the publisher settings, the User-Agent from the service's
// Zing_User_Agent), or gives none when the request is right.

// The login form posted to the SSO host: u and p, u1 and fp (the ID host's server-game and
// login-game pages with the track value), apikey, pid 565, sendbtn "+", and token with imgcode
// only together, the token being the captcha token; the login page's Origin and Referer, the
// User-Agent, and the form's Content-Type.
std::optional<std::string> LoginRefusal(const SandboxContext& context, const HttpRequest& request);

// The game-key request of the server-game page: mode=keep and checkAgree=True, the plain-http
// Origin and Referer of that page, the User-Agent, X-Requested-With and no Accept-Encoding.
std::optional<std::string> GameKeyRefusal(const SandboxContext& context,
                                          const HttpRequest& request);

// A request without a body that still names a Content-Type: a form's header carried on to a
// GET after a redirect.
bool HasContentTypeWithoutBody(const HttpRequest& request);

}  // namespace vintra::service
