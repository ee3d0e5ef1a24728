/*
 * Reads the time-out setting: "5000" gives 5000 ms, while empty, non-numeric, zero, negative or
 * int-overflowing text gives the default.
 */
#include "net/read_timeout.h"

#include "base/settings.h"

namespace vintra {

namespace {

constexpr std::chrono::milliseconds kDefaultReadTimeout{30000};

}  // namespace

std::chrono::milliseconds ConfiguredReadTimeout() {
  bool valid = false;
  const int ms = Settings::instance().text(QStringLiteral("http.readTimeoutMs")).toInt(&valid);
  return valid && ms > 0 ? std::chrono::milliseconds(ms) : kDefaultReadTimeout;
}

}  // namespace vintra
