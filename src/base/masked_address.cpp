#include "base/masked_address.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace vintra {

namespace {

constexpr std::string_view kMask = "{key}";
constexpr std::string_view kKeyParameter = "key";
constexpr std::string_view kBossPrefix = "/api/autoboss/";
constexpr std::array<std::string_view, 2> kBossOperations{"save", "remove"};
// Service keys are 32 hexadecimal digits; so many digits in a row are taken for one wherever
// they stand, since an unrouted path ("/api//autoboss/<key>", "/list;key=<key>") can carry one
// anywhere.
constexpr std::size_t kKeyDigits = 32;

bool IsHexDigit(char character) { return std::isxdigit(static_cast<unsigned char>(character)); }

std::string PercentDecoded(std::string_view text) {
  return QByteArray::fromPercentEncoding(
             QByteArray(text.data(), static_cast<qsizetype>(text.size())))
      .toStdString();
}

// Where the path begins: after "scheme://host" when the address starts with one.
std::size_t PathStart(std::string_view address) {
  const std::size_t scheme = address.find("://");
  if (scheme == std::string_view::npos || address.find_first_of("/?#") < scheme) return 0;
  return std::min(address.find_first_of("/?#", scheme + 3), address.size());
}

std::string MaskedPath(std::string_view path) {
  const std::string decoded = PercentDecoded(path);
  if (!decoded.starts_with(kBossPrefix)) return std::string(path);
  const std::string_view rest = std::string_view(decoded).substr(kBossPrefix.size());
  if (rest.empty() ||
      std::find(kBossOperations.begin(), kBossOperations.end(), rest) != kBossOperations.end()) {
    return std::string(path);
  }
  return std::string(kBossPrefix) + std::string(kMask);
}

// "a=1&key=x" becomes "a=1&key={key}".
std::string MaskedQuery(std::string_view query) {
  std::string masked;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(query.find('&', start), query.size());
    const std::string_view pair = query.substr(start, end - start);
    const std::size_t equals = pair.find('=');
    if (equals != std::string_view::npos &&
        PercentDecoded(pair.substr(0, equals)) == kKeyParameter) {
      masked.append(pair.substr(0, equals + 1)).append(kMask);
    } else {
      masked.append(pair);
    }
    if (end == query.size()) return masked;
    masked += '&';
    start = end + 1;
  }
}

// How many characters the hexadecimal digit at `at` takes as written: 1 for a plain digit, 3 for
// a percent-encoded one, 0 when there is no digit there.
std::size_t HexDigitLength(std::string_view text, std::size_t at) {
  if (IsHexDigit(text[at])) return 1;
  if (text[at] != '%' || at + 2 >= text.size() || !IsHexDigit(text[at + 1]) ||
      !IsHexDigit(text[at + 2])) {
    return 0;
  }
  unsigned int decoded = 0;
  std::from_chars(text.data() + at + 1, text.data() + at + 3, decoded, 16);
  return IsHexDigit(static_cast<char>(decoded)) ? 3 : 0;
}

// Every run of at least kKeyDigits hexadecimal digits becomes the mask.
std::string MaskedKeyShapes(std::string_view text) {
  std::string masked;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    std::size_t digits = 0;
    for (std::size_t length = 0; end < text.size() && (length = HexDigitLength(text, end)) > 0;
         end += length) {
      ++digits;
    }
    if (digits >= kKeyDigits) {
      masked += kMask;
    } else {
      end = std::max(end, at + 1);
      masked.append(text.substr(at, end - at));
    }
    at = end;
  }
  return masked;
}

}  // namespace

std::string MaskedAddress(std::string_view address) {
  const std::size_t pathStart = PathStart(address);
  const std::size_t fragmentStart = std::min(address.find('#', pathStart), address.size());
  const std::size_t queryStart = std::min(address.find('?', pathStart), fragmentStart);
  std::string masked(address.substr(0, pathStart));
  masked += MaskedPath(address.substr(pathStart, queryStart - pathStart));
  if (queryStart < fragmentStart) {
    masked += '?';
    masked += MaskedQuery(address.substr(queryStart + 1, fragmentStart - queryStart - 1));
  }
  masked.append(address.substr(fragmentStart));
  return MaskedKeyShapes(masked);
}

}  // namespace vintra
