#pragma once

#include <chrono>
#include <mutex>
#include <ostream>
#include <string>

namespace vintra::service {

// One access log line: a JSON object with method, path, status and durationMs. The query is never
// part of the path, and keys in it (as in "/api/autoboss/<key>") are written as "{key}" whatever
// the method: keys are credentials and stay out of logs.
std::string AccessLogLine(const std::string& method, const std::string& path, int status,
                          std::chrono::microseconds duration);

// Writes one line per answered request to the stream (flushed, one writer at a time); the stream
// must outlive the log.
class AccessLog {
 public:
  explicit AccessLog(std::ostream& out) : out_(out) {}
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;

  void write(const std::string& method, const std::string& path, int status,
             std::chrono::microseconds duration);

 private:
  std::mutex mutex_;
  std::ostream& out_;
};

}  // namespace vintra::service
