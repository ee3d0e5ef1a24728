/*
 * Decides by origin which addresses the launcher may show and which may call native objects. The
 * constructor reduces the service addresses to normalised origin strings, and each later query
 * reduces its address the same way and looks for an equal string, so paths and queries play no
 * part. Loopback pages are matched separately and never enter that list, which keeps them out of
 * allowsScriptCalls.
 */
#include "launcher/address_filter.h"

#include <QUrl>

#include "base/process_settings.h"

namespace vintra {

namespace {

// "scheme://host:port" with the scheme's usual port filled in; empty for an address without a
// host.
QString OriginText(const QString& url) {
  const QUrl parsed(url, QUrl::StrictMode);
  if (!parsed.isValid() || parsed.host().isEmpty()) return {};
  const QString scheme = parsed.scheme();
  const int defaultPort = scheme == QStringLiteral("https") ? 443 : 80;
  return scheme + QStringLiteral("://") + parsed.host() + QLatin1Char(':') +
         QString::number(parsed.port(defaultPort));
}

bool IsLoopbackAddress(const QString& url, const QString& prefix) {
  return url.startsWith(prefix) && QUrl(url).host() == QStringLiteral("127.0.0.1");
}

}  // namespace

AddressFilter::AddressFilter(const QStringList& serviceAddresses) {
  for (const QString& address : serviceAddresses) {
    const QString origin = OriginText(address);
    if (!origin.isEmpty()) serviceOrigins_.append(origin);
  }
}

AddressFilter AddressFilter::ForService() { return AddressFilter({UiBaseUrl(), ApiBaseUrl()}); }

bool AddressFilter::isServiceAddress(const QString& url) const {
  const QString origin = OriginText(url);
  return !origin.isEmpty() && serviceOrigins_.contains(origin);
}

bool AddressFilter::allowsNavigation(const QString& url, bool isFormPost) const {
  return isFormPost || IsLoopbackAddress(url, QStringLiteral("http://127.0.0.1")) ||
         isServiceAddress(url);
}

bool AddressFilter::allowsPopup(const QString& url) const {
  return IsLoopbackAddress(url, QStringLiteral("http://127.0.0.1/")) || isServiceAddress(url);
}

bool AddressFilter::allowsScriptCalls(const QString& url) const { return isServiceAddress(url); }

bool MayHandToDefaultBrowser(const QString& url, bool byUserAction) {
  const QUrl parsed(url, QUrl::StrictMode);
  const QString scheme = parsed.scheme();
  return byUserAction && parsed.isValid() && !parsed.host().isEmpty() &&
         (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

QString ExternalAddress(const QString& url) {
  QString address = url;
  return address.replace(QLatin1Char('"'), QStringLiteral("%22"));
}

}  // namespace vintra
