#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vintra::service::test {

// A socket the test owns; closed when it goes.
class OwnedSocket {
 public:
  explicit OwnedSocket(int socket) : socket_(socket) {}
  ~OwnedSocket();
  OwnedSocket(OwnedSocket&& other) noexcept : socket_(other.socket_) { other.socket_ = -1; }
  OwnedSocket(const OwnedSocket&) = delete;
  OwnedSocket& operator=(const OwnedSocket&) = delete;
  OwnedSocket& operator=(OwnedSocket&&) = delete;

  bool valid() const { return socket_ >= 0; }
  // The other end has closed the connection (or reset it); does not wait.
  bool closedByPeer() const;

 private:
  int socket_;
};

// Raises this process's limit of open files to its hard limit: a test with a thousand
// connections needs two thousand descriptors, the service's ends included.
void RaiseOpenFileLimit();

// The resident memory of this process (VmRSS), in bytes.
std::size_t ResidentBytes();
// Whether resident memory shows what the code keeps. Under AddressSanitizer it does not: freed
// blocks wait in its quarantine (256 MiB) and every block carries red zones.
bool ResidentMemoryIsMeaningful();

// The loopback source address for the index-th of many connections, `perAddress` of them from
// each address of 127.0.1.0/24 onwards (so that they stay under a per-address cap).
std::string SpreadSource(int index, int perAddress);

// Connects from 127.0.0.1, asks for a page with "Connection: close" and reads the answer's head;
// the time all that took, or nothing when the answer was not a 200.
std::optional<std::chrono::microseconds> TimedPageRequest(int port);

// The share-th quantile (0.99 for the 99th percentile) of the times.
std::chrono::microseconds Quantile(std::vector<std::chrono::microseconds> times, double share);

}  // namespace vintra::service::test
