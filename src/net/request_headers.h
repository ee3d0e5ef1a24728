#pragma once

#include <curl/curl.h>

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace vintra {

using CurlHeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// The request headers of a client, in the order they were first set. A header can also be
// cleared: it is then not sent at all, even one that libcurl would add by itself.
class RequestHeaders {
 public:
  // Sets a header, replacing one of the same name (compared without regard to case).
  void set(const QString& name, const QString& value);
  void clear(const QString& name);

  // The headers as libcurl takes them.
  CurlHeaderList toCurlList() const;

 private:
  struct Header {
    QString name;
    std::optional<QString> value;  // none: cleared
  };
  void put(const QString& name, std::optional<QString> value);

  QList<Header> headers_;
};

}  // namespace vintra
