#pragma once

#include <QString>
#include <optional>

namespace vintra {

// One request of a redirect chain: where it goes and whether it carries the body that the chain
// began with.
struct HopRequest {
  QString url;
  bool withBody = false;
  bool operator==(const HopRequest&) const = default;
};

// The request that follows an answer, as a browser makes it: none unless the status is 301, 302,
// 303, 307 or 308 with a target. 301, 302 and 303 go on as a GET. 307 and 308 keep the body only
// towards the origin (scheme, host and port) that the body was sent to, so a redirect can never
// carry a posted form (a password) to another host; elsewhere they go on as a GET.
std::optional<HopRequest> NextHop(const HopRequest& answered, int status, const QString& target);

}  // namespace vintra
