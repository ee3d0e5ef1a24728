#pragma once

#include <ostream>

#include "service/options.h"

namespace vintra::service {

// Runs the service as the program does: prints the certificate's fingerprint and then the line
// "listening https://HOST:PORT" (scripts read the port from it), with the sandbox the lines
// "publisher sandbox id host: HOST:PORT", "publisher sandbox sso host: HOST:PORT" and
// "publisher sandbox game socket: HOST:PORT", logs each request, and returns 0 once SIGINT or
// SIGTERM has stopped it.
int RunService(const ServiceOptions& options, std::ostream& out);

}  // namespace vintra::service
