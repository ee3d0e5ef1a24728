#pragma once

#include <curl/curl.h>

#include <QByteArray>
#include <QString>

#include "base/error.h"
#include "base/settings.h"

namespace vintra {

// A pin that cannot be set: an address that is not https, or a digest that is not SHA-256.
class TlsTrustError : public Error {
 public:
  explicit TlsTrustError(const QString& message) : Error("TlsTrustError", message) {}
};

// Which server certificates Vintra's HTTPS connections accept. A certificate is accepted when the
// system's trusted CAs vouch for it and it names the host. Besides that, one certificate per
// origin may be pinned by the SHA-256 digest of its DER bytes: a self-hosted service's
// self-signed certificate is then accepted for that origin, and for no other. Pins are
// process-wide; the setting "service.pinnedSha256" pins the origin of "service.baseUrl", and
// "publisher.pinnedSha256" the origins https://<publisher.idHost> and https://<publisher.ssoHost>
// and the game hosts of "publisher.gameConfigUrl" (its "%1" standing for any one label).
class TlsTrust {
 public:
  // Pins the certificate for the origin ("https://host:port"), replacing an earlier pin for it.
  // The digest is 64 hexadecimal digits, in either case, optionally with ':' between bytes.
  // Raises TlsTrustError for an address that is not https or a malformed digest.
  static void pin(const QString& origin, const QString& sha256Hex);
  static void unpin(const QString& origin);

  // The 32-byte digest pinned for the origin: one set by pin(), else the setting's when the origin
  // is the service's or one of the publisher's; empty when nothing is pinned.
  static QByteArray pinFor(const QString& origin, const Settings& settings = Settings::instance());
};

// "https://host:port" of an https address (port 443 when not written, host lower-case); empty
// for anything else.
QString OriginOf(const QString& url);

// Sets up the certificate checks above on a libcurl handle: peer and host-name verification
// against the system's CAs, TLS 1.2 at least, and the pin of whichever origin each connection
// goes to (redirects included), looked up when the connection is made.
void ApplyTlsTrust(CURL* handle);

}  // namespace vintra
