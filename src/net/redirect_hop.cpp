/*
 * Chooses a redirect chain's next request from the last one and its answer, without keeping state
 * between calls.
 */
#include "net/redirect_hop.h"

#include <QUrl>

#include "net/web_address.h"

namespace vintra {

namespace {

bool SameOrigin(const QUrl& a, const QUrl& b) { return WebOriginOf(a) == WebOriginOf(b); }

}  // namespace

std::optional<HopRequest> NextHop(const HopRequest& answered, int status, const QString& target) {
  if (target.isEmpty()) return std::nullopt;
  switch (status) {
    case 301:
    case 302:
    case 303:
      return HopRequest{target, false};
    case 307:
    case 308:
      // A body once dropped stays dropped, even when a later hop returns to the first origin.
      return HopRequest{target, answered.withBody && SameOrigin(QUrl(answered.url), QUrl(target))};
    default:
      return std::nullopt;
  }
}

}  // namespace vintra
