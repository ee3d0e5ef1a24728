#pragma once

#include <curl/curl.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <string_view>

#include "net/vintra_id_http.h"

namespace vintra {

// The cookies of one libcurl handle, kept by libcurl's own in-memory cookie engine (which sends
// them back on the handle's later requests) and listed in the order they were first received.
// libcurl lists its cookies grouped by domain, so the order is tracked here: the names of the
// "Set-Cookie" headers as they arrive, then, once the transfer is over, the cookies that are new
// in the engine take their places by the order of those names.
class CookieJar {
 public:
  explicit CookieJar(CURL* handle);  // turns the engine on; it starts empty

  // A header line of an answer, as libcurl hands it over.
  void noteHeaderLine(std::string_view line);
  // Places the cookies that arrived since the last call after the ones already known.
  void settle();

  QList<HttpCookie> list() const;
  // Stores "name=value" as a cookie that the address set: for its host only, on the address's
  // default path (its directory), for the session, secure when the address is https.
  void add(const QString& cookie, const QString& receivedFrom);

 private:
  QList<HttpCookie> engineCookies() const;  // libcurl's order

  CURL* handle_;
  QList<HttpCookie> known_;  // first-received order; values as last settled
  QStringList arrivedNames_;
};

}  // namespace vintra
