#include <curl/curl.h>

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "net/cookie_jar.h"
#include "net/redirect_hop.h"
#include "net/web_address.h"

// What an answer to the launcher's HTTP client sets: cookies ("Set-Cookie" lines, and cookies that
// pages hand over for an address) and where a redirect leads ("Location"). The first byte picks
// the address answered and the status; each further line is one header value. The jar never lists
// a cookie twice, a cookie handed over lands on exactly the host and path of its address, and a
// redirect carries the body on only to a 307 or 308 towards the same origin.
namespace {

using vintra::CookieJar;
using vintra::HttpCookie;

constexpr std::array<const char*, 3> kAddresses = {
    "https://id.example.test/login-game?track=t", "http://play.example.test:8080/game/s1/play",
    "https://sso.example.test/"};
constexpr std::array<int, 6> kStatuses = {301, 302, 303, 307, 308, 200};

using Handle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

Handle NewHandle() { return Handle(curl_easy_init(), curl_easy_cleanup); }

bool ListedOnce(const QList<HttpCookie>& cookies) {
  for (qsizetype a = 0; a < cookies.size(); ++a) {
    for (qsizetype b = a + 1; b < cookies.size(); ++b) {
      const HttpCookie& x = cookies[a];
      const HttpCookie& y = cookies[b];
      if (x.domain == y.domain && x.path == y.path && x.name == y.name) return false;
    }
  }
  return true;
}

void CheckSetCookieLines(const QList<QByteArray>& lines) {
  const Handle handle = NewHandle();
  CookieJar jar(handle.get());
  for (const QByteArray& line : lines) {
    const QByteArray header = "Set-Cookie: " + line;
    jar.noteHeaderLine(std::string_view(header.constData(), static_cast<std::size_t>(header.size())));
    curl_easy_setopt(handle.get(), CURLOPT_COOKIELIST, header.constData());
  }
  jar.settle();
  if (!ListedOnce(jar.list())) __builtin_trap();
}

void CheckHandedOverCookies(const QList<QByteArray>& lines, const QUrl& address) {
  const Handle handle = NewHandle();
  CookieJar jar(handle.get());
  const QString path = address.path().section(u'/', 0, -2);
  for (const QByteArray& line : lines) jar.add(QString::fromUtf8(line), address.toString());
  const QList<HttpCookie> cookies = jar.list();
  if (!ListedOnce(cookies)) __builtin_trap();
  for (const HttpCookie& cookie : cookies) {
    if (cookie.domain != address.host() || cookie.path != (path.isEmpty() ? QStringLiteral("/") : path)) {
      __builtin_trap();
    }
  }
}

void CheckRedirect(const QString& location, const QUrl& address, int status) {
  const vintra::HopRequest answered{address.toString(), true};
  // As the HTTP client gets it from libcurl, and as the movie's requests resolve it.
  for (const QString& target : {location, address.resolved(QUrl(location)).toString()}) {
    const std::optional<vintra::HopRequest> next = vintra::NextHop(answered, status, target);
    if (!next) continue;
    if (next->url != target) __builtin_trap();
    if (next->withBody && ((status != 307 && status != 308) ||
                           vintra::WebOriginOf(QUrl(next->url)) != vintra::WebOriginOf(address))) {
      __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const QUrl address(QString::fromLatin1(kAddresses[data[0] % kAddresses.size()]));
  const int status = kStatuses[data[0] / kAddresses.size() % kStatuses.size()];
  const QList<QByteArray> lines =
      QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)).split('\n');
  CheckSetCookieLines(lines);
  CheckHandedOverCookies(lines, address);
  for (const QByteArray& line : lines) CheckRedirect(QString::fromUtf8(line), address, status);
  return 0;
}
