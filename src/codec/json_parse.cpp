#include <string>

#include "base/error.h"
#include "codec/json_lookup.h"

namespace vintra {

namespace {

// The library's messages start with an internal tag such as "[json.exception.parse_error.101] ";
// the rest ("parse error at line 1, column 5: ...") is what a reader needs.
QString DescribeParseFailure(const Json::exception& failure) {
  std::string_view text = failure.what();
  if (text.starts_with('[')) {
    const std::size_t tagEnd = text.find("] ");
    if (tagEnd != std::string_view::npos) text.remove_prefix(tagEnd + 2);
  }
  return QStringLiteral("Invalid JSON text: ") +
         QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

Json ParseJson(std::string_view text) {
  try {
    return Json::parse(text);
  } catch (const Json::exception& failure) {
    throw JsonParseError(DescribeParseFailure(failure));
  }
}

}  // namespace vintra
