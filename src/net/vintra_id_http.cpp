#include "net/vintra_id_http.h"

#include <curl/curl.h>

#include <string_view>

#include "base/process_settings.h"
#include "base/settings.h"
#include "net/cookie_jar.h"
#include "net/http_transfer.h"
#include "net/request_headers.h"

namespace vintra {

namespace {

// A redirect loop must end; fifteen steps is more than any real chain needs.
constexpr long kMaxRedirects = 15;
constexpr std::chrono::milliseconds kDefaultReadTimeout{30000};

std::chrono::milliseconds ConfiguredReadTimeout() {
  bool valid = false;
  const int ms = Settings::instance().text(QStringLiteral("http.readTimeoutMs")).toInt(&valid);
  return valid && ms > 0 ? std::chrono::milliseconds(ms) : kDefaultReadTimeout;
}

// A text content type that names no charset goes out naming ISO-8859-1, HTTP's default for text.
QString WithDefaultCharset(const QString& contentType) {
  const bool isText = contentType.startsWith(QLatin1String("text/"), Qt::CaseInsensitive);
  if (!isText || contentType.contains(QLatin1String("charset="), Qt::CaseInsensitive)) {
    return contentType;
  }
  return contentType + QStringLiteral("; charset=ISO-8859-1");
}

// application/x-www-form-urlencoded as browsers write it: UTF-8, letters, digits and "*-._" as
// they are, space as '+', every other byte as %XX.
QByteArray FormEncode(const QString& text) {
  QByteArray encoded;
  for (const char byte : text.toUtf8()) {
    const auto c = static_cast<unsigned char>(byte);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '*' || c == '-' || c == '.' || c == '_';
    if (plain) {
      encoded += byte;
    } else if (c == ' ') {
      encoded += '+';
    } else {
      encoded += '%';
      encoded += QByteArray::number(c, 16).rightJustified(2, '0').toUpper();
    }
  }
  return encoded;
}

}  // namespace

struct TVintraIdHTTP::Impl {
  Impl() : cookies(transfer.handle()) {}

  QByteArray perform(const RequestHeaders& requestHeaders);

  HttpTransfer transfer;
  CookieJar cookies;
  RequestHeaders headers;
  std::chrono::milliseconds readTimeout = ConfiguredReadTimeout();
  int responseCode = 0;
  QString lastUrl;
};

QByteArray TVintraIdHTTP::Impl::perform(const RequestHeaders& requestHeaders) {
  const CurlHeaderList list = requestHeaders.toCurlList();
  curl_easy_setopt(transfer.handle(), CURLOPT_HTTPHEADER, list.get());
  HttpTransfer::Outcome outcome =
      transfer.run(readTimeout, [this](std::string_view line) { cookies.noteHeaderLine(line); });
  curl_easy_setopt(transfer.handle(), CURLOPT_HTTPHEADER, nullptr);
  cookies.settle();
  responseCode = outcome.responseCode;
  lastUrl = outcome.effectiveUrl;
  if (outcome.error) throw *outcome.error;
  return std::move(outcome.body);
}

TVintraIdHTTP::TVintraIdHTTP() : impl_(std::make_unique<Impl>()) {
  CURL* const handle = impl_->transfer.handle();
  curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);

  RequestHeaders& headers = impl_->headers;
  headers.set(QStringLiteral("Accept"), QStringLiteral("*/*"));
  headers.set(QStringLiteral("Connection"), QStringLiteral("keep-alive"));
  headers.set(QStringLiteral("Cache-Control"), QStringLiteral("no-cache"));
  headers.set(QStringLiteral("Accept-Language"),
              QStringLiteral("en,vi;q=0.9,vi-VN;q=0.8,en-US;q=0.7"));
  headers.set(QStringLiteral("User-Agent"), HttpUserAgent());
}

TVintraIdHTTP::~TVintraIdHTTP() = default;

QByteArray TVintraIdHTTP::Get(const QString& url) {
  CURL* const handle = impl_->transfer.handle();
  curl_easy_setopt(handle, CURLOPT_URL, url.toUtf8().constData());
  curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  return impl_->perform(impl_->headers);
}

QByteArray TVintraIdHTTP::Post(const QString& url, const QByteArray& body,
                               const QString& contentType) {
  CURL* const handle = impl_->transfer.handle();
  curl_easy_setopt(handle, CURLOPT_URL, url.toUtf8().constData());
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.constData());
  RequestHeaders headers = impl_->headers;
  headers.set(QStringLiteral("Content-Type"), WithDefaultCharset(contentType));
  // libcurl would otherwise hold larger bodies back for a "100 Continue" from the server.
  headers.clear(QStringLiteral("Expect"));
  return impl_->perform(headers);
}

QByteArray TVintraIdHTTP::PostForm(const QString& url, const FormFields& fields) {
  QByteArray body;
  for (const auto& [name, value] : fields) {
    if (!body.isEmpty()) body += '&';
    body += FormEncode(name) + '=' + FormEncode(value);
  }
  return Post(url, body, QStringLiteral("application/x-www-form-urlencoded"));
}

void TVintraIdHTTP::SetHeader(const QString& name, const QString& value) {
  impl_->headers.set(name, value);
}

void TVintraIdHTTP::ClearHeader(const QString& name) { impl_->headers.clear(name); }

void TVintraIdHTTP::SetReadTimeout(std::chrono::milliseconds timeout) {
  impl_->readTimeout = timeout;
}

int TVintraIdHTTP::ResponseCode() const { return impl_->responseCode; }

QString TVintraIdHTTP::LastUrl() const { return impl_->lastUrl; }

QList<HttpCookie> TVintraIdHTTP::Cookies() const { return impl_->cookies.list(); }

void TVintraIdHTTP::AddCookie(const QString& cookie, const QString& receivedFrom) {
  impl_->cookies.add(cookie, receivedFrom);
}

}  // namespace vintra
