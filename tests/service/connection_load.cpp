/*
 * Helpers for tests that open very many connections: they own sockets, make room for descriptors,
 * read the process's memory from Linux's /proc, and time page requests. The functions keep no
 * state between calls; the times from several page requests can be collected and handed to
 * Quantile.
 */
#include "service/connection_load.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "service/tls_test_client.h"

namespace vintra::service::test {

OwnedSocket::~OwnedSocket() {
  // A moved-from object holds -1, so the descriptor is closed once, by its last owner.
  if (socket_ >= 0) ::close(socket_);
}

bool OwnedSocket::closedByPeer() const { return PeerClosed(socket_); }

void RaiseOpenFileLimit() {
  rlimit limit{};
  // A failure here leaves the limit as it was, without telling the caller.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

bool ResidentMemoryIsMeaningful() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#else
  return true;
#endif
}

std::size_t ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == "VmRSS:") {
      std::size_t kilobytes = 0;
      status >> kilobytes;
      // The kernel gives the figure in kB: 2048 becomes 2097152 bytes.
      return kilobytes * 1024;
    }
  }
  return 0;
}

std::string SpreadSource(int index, int perAddress) {
  // Integer division groups the connections: with 100 per address, index 250 gives 127.0.1.3. The
  // quotient must stay at or below 254 for a valid last octet.
  return "127.0.1." + std::to_string(1 + index / perAddress);
}

std::optional<std::chrono::microseconds> TimedPageRequest(int port) {
  // Taken before the client connects, so connecting counts in the result.
  const auto started = std::chrono::steady_clock::now();
  TlsTestClient client(port, std::chrono::seconds(10));
  client.send(
      "GET /clientui/hybrid/index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n"
      "Connection: close\r\n\r\n");
  if (StatusOf(client.answerHead()) != 200) return std::nullopt;
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               started);
}

std::chrono::microseconds Quantile(std::vector<std::chrono::microseconds> times, double share) {
  if (times.empty()) return {};
  std::sort(times.begin(), times.end());
  // Adding 0.5 rounds to the nearest position: for 100 times and 0.99, 98.51 is cut to index 98,
  // the 99th smallest. The bound below keeps a share above 1 on the last time.
  const auto index = static_cast<std::size_t>(share * static_cast<double>(times.size() - 1) + 0.5);
  return times[std::min(index, times.size() - 1)];
}

}  // namespace vintra::service::test
