#include "base/masked_address.h"

#include <QByteArray>
#include <algorithm>
#include <array>

namespace vintra {

namespace {

constexpr std::string_view kMask = "{key}";
constexpr std::string_view kKeyParameter = "key";
constexpr std::string_view kBossPrefix = "/api/autoboss/";
constexpr std::array<std::string_view, 2> kBossOperations{"save", "remove"};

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
  return masked;
}

}  // namespace vintra
