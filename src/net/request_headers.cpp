#include "net/request_headers.h"

#include <algorithm>
#include <new>

namespace vintra {

void RequestHeaders::set(const QString& name, const QString& value) { put(name, value); }

void RequestHeaders::clear(const QString& name) { put(name, std::nullopt); }

void RequestHeaders::put(const QString& name, std::optional<QString> value) {
  const auto found = std::find_if(headers_.begin(), headers_.end(), [&](const Header& header) {
    return header.name.compare(name, Qt::CaseInsensitive) == 0;
  });
  if (found != headers_.end()) {
    found->value = std::move(value);
  } else {
    headers_.append({name, std::move(value)});
  }
}

CurlHeaderList RequestHeaders::toCurlList() const {
  CurlHeaderList list(nullptr, curl_slist_free_all);
  for (const Header& header : headers_) {
    // libcurl's forms: "Name: value" sends it, "Name:" sends nothing (not even libcurl's own
    // header of that name), and "Name;" sends the header with an empty value.
    QString line = header.name;
    if (!header.value) {
      line += u':';
    } else if (header.value->isEmpty()) {
      line += u';';
    } else {
      line += QStringLiteral(": ") + *header.value;
    }
    curl_slist* const extended = curl_slist_append(list.get(), line.toUtf8().constData());
    if (extended == nullptr) throw std::bad_alloc();
    list.release();
    list.reset(extended);
  }
  return list;
}

}  // namespace vintra
