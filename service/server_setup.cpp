/*
 * Copies the service's options into the limits of one HTTP server and builds that server, with the
 * largest body left to the caller, so servers made from the same options can differ in it.
 */
#include "service/server_setup.h"

#include "service/api/answer_failure.h"

namespace vintra::service {

HttpLimits LimitsOf(const ServiceOptions& options, std::size_t largestBody) {
  HttpLimits limits;
  limits.largestBody = largestBody;
  limits.workers = options.workers;
  limits.idleTimeout = options.idleTimeout;
  limits.requestDeadline = options.requestDeadline;
  limits.answerDeadline = options.answerDeadline;
  limits.mostConnectionsPerAddress = options.connectionsPerAddress;
  return limits;
}

std::unique_ptr<HttpServer> NewServer(
    const ServiceCertificate& certificate, const HttpLimits& limits, RouteTable routes,
    AccessLog& accessLog, std::vector<std::pair<std::string, std::string>> defaultHeaders) {
  // The routes and headers came by value and are moved on here, so neither may be read below.
  HttpServerSetup setup{
      limits, std::move(routes), std::move(defaultHeaders), AnswerFailure,
      [&accessLog](const HttpRequest& request, int status, std::chrono::microseconds duration) {
        accessLog.write(request.method, request.path, status, duration);
      }};
  return std::make_unique<HttpServer>(certificate, std::move(setup));
}

}  // namespace vintra::service
