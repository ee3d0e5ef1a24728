#include "net/vintra_id_http.h"

#include <curl/curl.h>

#include <optional>
#include <string_view>

#include "base/process_settings.h"
#include "base/settings.h"
#include "net/cookie_jar.h"
#include "net/http_transfer.h"
#include "net/read_timeout.h"
#include "net/redirect_hop.h"
#include "net/request_headers.h"

namespace vintra {

namespace {

// A redirect loop must end; fifteen steps is more than any real chain needs.
constexpr long kMaxRedirects = 15;

const char* TypeNameOf(TransportFailure failure) {
  switch (failure) {
    case TransportFailure::Connect:
      return "ConnectError";
    case TransportFailure::Tls:
      return "TlsError";
    case TransportFailure::ReadTimeout:
      return "ReadTimeout";
    case TransportFailure::Transfer:
      break;
  }
  return "TransferError";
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

HttpTransportError::HttpTransportError(TransportFailure failure, const QString& message)
    : Error(TypeNameOf(failure), message) {}

struct TVintraIdHTTP::Impl {
  // What a POST sends: the body and its content type.
  struct PostBody {
    QByteArray data;
    QString contentType;
  };

  Impl() : cookies(transfer.handle()) {}

  // Sends the request (a POST with a body, a GET without) and follows its redirects.
  QByteArray exchange(const QString& url, const PostBody* body);
  // Sends one request of the chain and follows nothing.
  QByteArray send(const HopRequest& hop, const PostBody* body);

  HttpTransfer transfer;
  CookieJar cookies;
  RequestHeaders headers;
  std::chrono::milliseconds readTimeout = ConfiguredReadTimeout();
  int responseCode = 0;
  QString lastUrl;
};

QByteArray TVintraIdHTTP::Impl::exchange(const QString& url, const PostBody* body) {
  // The chain is followed here rather than by libcurl, which would send the body again on a
  // 307 or 308 wherever it points.
  HopRequest hop{url, body != nullptr};
  for (long redirects = 0;; ++redirects) {
    QByteArray answer = send(hop, body);
    const char* target = nullptr;
    curl_easy_getinfo(transfer.handle(), CURLINFO_REDIRECT_URL, &target);
    const std::optional<HopRequest> next = NextHop(hop, responseCode, QString::fromUtf8(target));
    if (!next) return answer;
    if (redirects == kMaxRedirects) {
      throw HttpTransportError(
          TransportFailure::Transfer,
          QStringLiteral("Maximum (%1) redirects followed").arg(kMaxRedirects));
    }
    hop = *next;
  }
}

QByteArray TVintraIdHTTP::Impl::send(const HopRequest& hop, const PostBody* body) {
  CURL* const handle = transfer.handle();
  curl_easy_setopt(handle, CURLOPT_URL, hop.url.toUtf8().constData());
  RequestHeaders hopHeaders = headers;
  if (hop.withBody) {
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(body->data.size()));
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body->data.constData());
    hopHeaders.set(QStringLiteral("Content-Type"), body->contentType);
    // libcurl would otherwise hold larger bodies back for a "100 Continue" from the server.
    hopHeaders.clear(QStringLiteral("Expect"));
  } else {
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  }
  const CurlHeaderList list = hopHeaders.toCurlList();
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, list.get());
  HttpTransfer::Outcome outcome =
      transfer.run(readTimeout, [this](std::string_view line) { cookies.noteHeaderLine(line); });
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
  cookies.settle();
  responseCode = outcome.responseCode;
  lastUrl = outcome.effectiveUrl;
  if (outcome.error) throw *outcome.error;
  return std::move(outcome.body);
}

TVintraIdHTTP::TVintraIdHTTP() : impl_(std::make_unique<Impl>()) {
  CURL* const handle = impl_->transfer.handle();
  curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));

  RequestHeaders& headers = impl_->headers;
  headers.set(QStringLiteral("Accept"), QStringLiteral("*/*"));
  headers.set(QStringLiteral("Connection"), QStringLiteral("keep-alive"));
  headers.set(QStringLiteral("Cache-Control"), QStringLiteral("no-cache"));
  headers.set(QStringLiteral("Accept-Language"),
              QStringLiteral("en,vi;q=0.9,vi-VN;q=0.8,en-US;q=0.7"));
  headers.set(QStringLiteral("User-Agent"), HttpUserAgent());
}

TVintraIdHTTP::~TVintraIdHTTP() = default;

QByteArray TVintraIdHTTP::Get(const QString& url) { return impl_->exchange(url, nullptr); }

QByteArray TVintraIdHTTP::Post(const QString& url, const QByteArray& body,
                               const QString& contentType) {
  const Impl::PostBody post{body, WithDefaultCharset(contentType)};
  return impl_->exchange(url, &post);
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
