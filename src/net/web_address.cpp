/*
 * Tells web addresses from others and reduces them to comparable origin texts; a port written in
 * the address wins over the default.
 */
#include "net/web_address.h"

namespace vintra {

bool IsWebAddress(const QUrl& url) {
  return url.isValid() && !url.host().isEmpty() &&
         (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QString WebOriginOf(const QUrl& url) {
  return QStringLiteral("%1://%2:%3")
      .arg(url.scheme(), url.host().toLower())
      .arg(url.port(url.scheme() == QLatin1String("http") ? 80 : 443));
}

}  // namespace vintra
