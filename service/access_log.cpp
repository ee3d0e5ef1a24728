/*
 * Builds one JSON line for an answered request and appends it to a shared stream. The text is
 * finished before the lock is taken, so threads wait for each other only while writing.
 */
#include "service/access_log.h"

#include "base/masked_address.h"
#include "codec/json_lookup.h"

namespace vintra::service {

std::string AccessLogLine(const std::string& method, const std::string& path, int status,
                          std::chrono::microseconds duration) {
  // Dividing by 1000.0 keeps the fraction: 1500 microseconds are logged as 1.5.
  const Json line{{"method", method},
                  {"path", MaskedAddress(path)},
                  {"status", status},
                  {"durationMs", static_cast<double>(duration.count()) / 1000.0}};
  // Replacement keeps a line whole even for a path that is not UTF-8.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AccessLog::write(const std::string& method, const std::string& path, int status,
                      std::chrono::microseconds duration) {
  const std::string line = AccessLogLine(method, path, status, duration);
  const std::lock_guard lock(mutex_);
  out_ << line << std::endl;
}

}  // namespace vintra::service
