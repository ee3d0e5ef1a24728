#pragma once

#include <cstddef>
#include <memory>

#include "service/access_log.h"
#include "service/certificate.h"
#include "service/http/http_server.h"
#include "service/options.h"

namespace vintra::service {

// The limits of one of the service's servers: request bodies up to largestBody however they are
// framed, and the workers, deadlines and connection caps of the options.
HttpLimits LimitsOf(const ServiceOptions& options, std::size_t largestBody);

// One of the service's HTTPS servers, set up the way they all work: failures answered by
// AnswerFailure, every answered request written to the access log (which must outlive the
// server), and the given headers on every answer.
std::unique_ptr<HttpServer> NewServer(
    const ServiceCertificate& certificate, const HttpLimits& limits, RouteTable routes,
    AccessLog& accessLog, std::vector<std::pair<std::string, std::string>> defaultHeaders = {});

}  // namespace vintra::service
