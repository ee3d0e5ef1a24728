#pragma once

#include <httplib.h>

#include <chrono>
#include <ostream>
#include <string>

namespace vintra::service {

// One access log line: a JSON object with method, path, status and durationMs. The query is never
// part of the path, and keys in it (as in "/api/autoboss/<key>") are written as "{key}" whatever
// the method: keys are credentials and stay out of logs.
std::string AccessLogLine(const std::string& method, const std::string& path, int status,
                          std::chrono::microseconds duration);

// Writes one line per request to the stream (flushed, one writer at a time). The server's step
// before routing is the access log's; `screen` runs in it and may answer the request itself.
void InstallAccessLog(httplib::Server& server, std::ostream& out,
                      httplib::Server::HandlerWithResponse screen);

}  // namespace vintra::service
