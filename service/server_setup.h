#pragma once

#include <httplib.h>

#include <cstddef>
#include <ostream>

#include "service/connection_guard.h"

namespace vintra::service {

// Sets up one of the service's HTTPS servers the way they all work: request bodies up to
// largestBody however they are framed (a longer one is answered 413 without being taken in), no
// compressed bodies (415), failures answered by AnswerFailure, connections under the guard, and
// every request written to the access log (which, like the guard, must outlive the server's
// serving).
void SetUpServer(httplib::SSLServer& server, std::size_t largestBody, ConnectionGuard& guard,
                 std::ostream& accessLog);

}  // namespace vintra::service
