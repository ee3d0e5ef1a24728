#pragma once

#include <chrono>

namespace vintra {

// How long a transfer may go without receiving a byte before it is given up: the setting
// "http.readTimeoutMs" (30 s unless set), the same for every HTTP client of the launcher.
std::chrono::milliseconds ConfiguredReadTimeout();

}  // namespace vintra
