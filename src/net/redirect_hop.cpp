#include "net/redirect_hop.h"

#include <QUrl>

namespace vintra {

namespace {

int PortOf(const QUrl& url) { return url.port(url.scheme() == QLatin1String("http") ? 80 : 443); }

bool SameOrigin(const QUrl& a, const QUrl& b) {
  return a.scheme() == b.scheme() && a.host() == b.host() && PortOf(a) == PortOf(b);
}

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
      return HopRequest{target, answered.withBody && SameOrigin(QUrl(answered.url), QUrl(target))};
    default:
      return std::nullopt;
  }
}

}  // namespace vintra
