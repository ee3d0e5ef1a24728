#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <chrono>
#include <memory>

#include "base/error.h"

namespace vintra {

// Why a request got no HTTP answer; each kind is reported under its own type name.
enum class TransportFailure {
  Connect,      // "ConnectError": no connection to the host
  Tls,          // "TlsError": a refused certificate or TLS set-up
  ReadTimeout,  // "ReadTimeout": no data within the read time-out
  Transfer,     // "TransferError": anything else (a redirect loop, an address that is not https)
};

// A request that got no HTTP answer. The type name says why (TransportFailure); the message is
// libcurl's, or says what the client refused.
class HttpTransportError : public Error {
 public:
  HttpTransportError(TransportFailure failure, const QString& message);
};

// One cookie in the client's store, in the order it was received.
struct HttpCookie {
  QString domain;
  QString path;
  QString name;
  QString value;
  bool operator==(const HttpCookie&) const = default;
};

// The one HTTP client of the system. Every exchange creates its own instance, uses it on one
// thread and frees it. An instance keeps the cookies it receives and sends them on its later
// requests; a new instance has none. Redirects are followed as a browser follows them
// (redirect_hop.h): a POST's body and Content-Type go on only to a 307 or 308 towards the origin
// the body was sent to, every other hop is a GET without them. An answer with an error status is
// returned like any other. Certificates are checked (tls_trust.h). Only https is spoken: a plain
// http address, or a redirect to anything but https, raises HttpTransportError
// (TransportFailure::Transfer).
class TVintraIdHTTP {
 public:
  using FormFields = QList<QPair<QString, QString>>;

  TVintraIdHTTP();  // fixed headers, and the User-Agent current at construction
  ~TVintraIdHTTP();
  TVintraIdHTTP(const TVintraIdHTTP&) = delete;
  TVintraIdHTTP& operator=(const TVintraIdHTTP&) = delete;

  // Each returns the answer body and raises HttpTransportError when there is no answer.
  QByteArray Get(const QString& url);
  QByteArray Post(const QString& url, const QByteArray& body, const QString& contentType);
  QByteArray PostForm(const QString& url, const FormFields& fields);  // URL-encoded

  // Sets a header for the following requests, replacing the fixed one of that name.
  void SetHeader(const QString& name, const QString& value);
  // Stops sending a header, fixed or set.
  void ClearHeader(const QString& name);

  // How long a request may wait without receiving any data (30000 ms unless changed).
  void SetReadTimeout(std::chrono::milliseconds timeout);

  int ResponseCode() const;  // of the last answer; 0 before any
  QString LastUrl() const;   // the address of the last request, after redirects

  QList<HttpCookie> Cookies() const;
  // Puts a cookie ("name=value") in the store as if received from the address.
  void AddCookie(const QString& cookie, const QString& receivedFrom);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vintra
