#include "service/access_log.h"

#include <mutex>

#include "base/masked_address.h"
#include "codec/json_lookup.h"

namespace vintra::service {

namespace {

// Each request is routed and logged on the same worker thread, so the start time can wait there.
thread_local std::chrono::steady_clock::time_point requestStart;

}  // namespace

std::string AccessLogLine(const std::string& method, const std::string& path, int status,
                          std::chrono::microseconds duration) {
  const Json line{{"method", method},
                  {"path", MaskedAddress(path)},
                  {"status", status},
                  {"durationMs", static_cast<double>(duration.count()) / 1000.0}};
  // Replacement keeps a line whole even for a path that is not UTF-8.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void InstallAccessLog(httplib::Server& server, std::ostream& out,
                      httplib::Server::HandlerWithResponse screen) {
  server.set_pre_routing_handler(
      [screen = std::move(screen)](const httplib::Request& request, httplib::Response& response) {
        requestStart = std::chrono::steady_clock::now();
        return screen(request, response);
      });
  auto lock = std::make_shared<std::mutex>();
  server.set_logger([&out, lock](const httplib::Request& request,
                                 const httplib::Response& response) {
    const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - requestStart);
    const std::string line = AccessLogLine(request.method, request.path, response.status, duration);
    const std::lock_guard guard(*lock);
    out << line << std::endl;
  });
}

}  // namespace vintra::service
