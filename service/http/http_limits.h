#pragma once

#include <chrono>
#include <cstddef>

namespace vintra::service {

// The most headers a request may carry, and the most header text (names, values and line ends).
// A request over either is answered 431 and its connection closed.
inline constexpr std::size_t kMostRequestHeaders = 100;
inline constexpr std::size_t kLargestHeaderSection = 32 * 1024;

// What one of the service's servers allows its clients. Every wait is bounded:
//  - idleTimeout: from accepting a connection to its first request byte (the TLS handshake
//    included), and from the end of an answer to the first byte of the next request;
//  - requestDeadline: from the first byte of a request (from accepting, for the connection's
//    first) until its answer starts: head, body and the handler's work;
//  - answerDeadline: the whole answer, however the client reads it.
// A connection past any of them is closed. Bodies over largestBody, however framed, are refused
// with 413 before they are taken in; a handler's answer held in memory is at most largestAnswer
// (more is the service's fault: 500). Beyond mostConnections at once, or
// mostConnectionsPerAddress from one client address, a new connection is closed at once.
struct HttpLimits {
  std::size_t largestBody = 1024 * 1024;
  std::size_t largestAnswer = 16 * 1024 * 1024;
  int workers = 8;
  std::chrono::milliseconds idleTimeout = std::chrono::seconds(5);
  std::chrono::milliseconds requestDeadline = std::chrono::seconds(10);
  std::chrono::milliseconds answerDeadline = std::chrono::seconds(60);
  int mostConnections = 4096;
  int mostConnectionsPerAddress = 64;
};

}  // namespace vintra::service
