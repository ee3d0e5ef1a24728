#include "net/cookie_jar.h"

#include <QByteArrayView>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <optional>

namespace vintra {

namespace {

constexpr QByteArrayView kSetCookie("Set-Cookie:");
// libcurl marks HttpOnly cookies by this prefix on the domain field of its listing.
constexpr QLatin1String kHttpOnlyPrefix("#HttpOnly_");

bool SameCookie(const HttpCookie& a, const HttpCookie& b) {
  return a.domain == b.domain && a.path == b.path && a.name == b.name;
}

// One line of libcurl's listing, in the Netscape cookie-file form:
// domain, subdomains flag, path, secure flag, expiry, name, value, separated by tabs.
std::optional<HttpCookie> ParseListedCookie(const QString& line) {
  const QStringList fields = line.split(u'\t');
  if (fields.size() != 7) return std::nullopt;
  QString domain = fields[0];
  if (domain.startsWith(kHttpOnlyPrefix)) domain.remove(0, kHttpOnlyPrefix.size());
  if (domain.startsWith(u'.')) domain.remove(0, 1);
  return HttpCookie{domain, fields[2], fields[5], fields[6]};
}

// The path a cookie gets when the address that set it names none: the address's directory.
QString DefaultPath(const QString& urlPath) {
  const qsizetype lastSlash = urlPath.lastIndexOf(u'/');
  if (!urlPath.startsWith(u'/') || lastSlash == 0) return QStringLiteral("/");
  return urlPath.left(lastSlash);
}

}  // namespace

CookieJar::CookieJar(CURL* handle) : handle_(handle) {
  // An empty file name turns the engine on without reading any file.
  curl_easy_setopt(handle_, CURLOPT_COOKIEFILE, "");
}

void CookieJar::noteHeaderLine(std::string_view line) {
  const QByteArrayView header(line.data(), static_cast<qsizetype>(line.size()));
  if (header.size() < kSetCookie.size() ||
      header.first(kSetCookie.size()).compare(kSetCookie, Qt::CaseInsensitive) != 0) {
    return;
  }
  const QByteArrayView rest = header.sliced(kSetCookie.size());
  const qsizetype equals = rest.indexOf('=');
  const QString name = QString::fromUtf8(equals < 0 ? rest : rest.first(equals)).trimmed();
  arrivedNames_.append(name);
}

void CookieJar::settle() {
  const QList<HttpCookie> current = engineCookies();
  // Cookies gone from the engine (expired or deleted by the server) lose their places.
  known_.removeIf([&](const HttpCookie& cookie) {
    return std::none_of(current.begin(), current.end(),
                        [&](const HttpCookie& c) { return SameCookie(c, cookie); });
  });
  QList<HttpCookie> arrived;
  for (const HttpCookie& cookie : current) {
    const bool isKnown = std::any_of(known_.begin(), known_.end(),
                                     [&](const HttpCookie& k) { return SameCookie(k, cookie); });
    if (!isKnown) arrived.append(cookie);
  }
  const auto arrivalRank = [this](const HttpCookie& cookie) {
    const qsizetype index = arrivedNames_.indexOf(cookie.name);
    return index < 0 ? arrivedNames_.size() : index;
  };
  std::stable_sort(arrived.begin(), arrived.end(), [&](const HttpCookie& a, const HttpCookie& b) {
    return arrivalRank(a) < arrivalRank(b);
  });
  known_.append(arrived);
  arrivedNames_.clear();
}

QList<HttpCookie> CookieJar::list() const {
  QList<HttpCookie> ordered;
  const QList<HttpCookie> current = engineCookies();
  for (const HttpCookie& place : known_) {
    const auto found = std::find_if(current.begin(), current.end(),
                                    [&](const HttpCookie& c) { return SameCookie(c, place); });
    if (found != current.end()) ordered.append(*found);
  }
  return ordered;
}

void CookieJar::add(const QString& cookie, const QString& receivedFrom) {
  const QString pair = cookie.section(u';', 0, 0);
  const qsizetype equals = pair.indexOf(u'=');
  const QString name = pair.left(equals).trimmed();
  const QString value = equals < 0 ? QString() : pair.mid(equals + 1).trimmed();
  const QUrl from(receivedFrom);
  // Host only, no expiry: a session cookie for exactly that host. One that an https address set
  // is secure, as a browser holds it; libcurl's engine keeps a "__Secure-" or "__Host-" cookie
  // only when it is.
  const bool secure = from.scheme() == QLatin1String("https");
  const QString line =
      QStringLiteral("%1\tFALSE\t%2\t%3\t0\t%4\t%5")
          .arg(from.host(), DefaultPath(from.path()),
               secure ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), name, value);
  curl_easy_setopt(handle_, CURLOPT_COOKIELIST, line.toUtf8().constData());
  arrivedNames_.append(name);
  settle();
}

QList<HttpCookie> CookieJar::engineCookies() const {
  curl_slist* listed = nullptr;
  curl_easy_getinfo(handle_, CURLINFO_COOKIELIST, &listed);
  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> owner(listed,
                                                                          curl_slist_free_all);
  QList<HttpCookie> cookies;
  for (const curl_slist* item = listed; item != nullptr; item = item->next) {
    if (const auto cookie = ParseListedCookie(QString::fromUtf8(item->data))) {
      cookies.append(*cookie);
    }
  }
  return cookies;
}

}  // namespace vintra
