#pragma once

#include <httplib.h>
#include <openssl/ssl.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stop_token>
#include <thread>
#include <unordered_map>

namespace vintra::service {

// The most headers a request may carry, and the most header text (names, values and line ends).
// A request over either is answered 431 and its connection closed.
inline constexpr std::size_t kMostRequestHeaders = 100;
inline constexpr std::size_t kLargestHeaderSection = 32 * 1024;

// Keeps slow and oversized clients from holding the workers or the memory of the HTTPS servers it
// protects. Each server gets a pool of `workers` threads, and each connection a deadline: from the
// start of its TLS handshake, and again from the last byte of each answer, the client has that
// long to deliver its whole request, head and body (the handler's work counts too, up to the start
// of the answer). A connection past its deadline is shut down at the socket, which ends the
// worker's wait at once; so is one whose request head grows, on the wire, past what the header
// limits could need. The library's own limits stay: 5 s for any single read or write, 8 KiB for
// the request line and for each header line.
// The guard must outlive the serving of every server it protects.
class ConnectionGuard {
 public:
  ConnectionGuard(int workers, std::chrono::milliseconds deadline);
  ConnectionGuard(const ConnectionGuard&) = delete;
  ConnectionGuard& operator=(const ConnectionGuard&) = delete;

  // Call before the server listens.
  void protect(httplib::SSLServer& server);

  // For the step before routing: notes that the request's head is complete, and answers 431
  // (closing the connection) when it has too many headers or too much header text.
  httplib::Server::HandlerResponse screenHead(const httplib::Request& request,
                                              httplib::Response& response);

 private:
  using Clock = std::chrono::steady_clock;

  struct Connection {
    int socket = -1;
    Clock::time_point deadline;
    std::size_t headBytes = 0;  // as received since the request began, TLS framing included
    bool headRead = false;
    bool answering = false;
    bool refused = false;  // answered 431
  };

  // The TLS callbacks, which reach the guard through the server's TLS context.
  friend struct TlsHooks;

  void begin(const SSL* ssl);
  void count(const SSL* ssl, bool outgoing, std::size_t recordSize);
  void forget(const SSL* ssl);
  void startAnswer(const httplib::Request& request);
  void watch(std::stop_token stop);

  const int workers_;
  const std::chrono::milliseconds deadline_;
  std::mutex mutex_;
  std::condition_variable_any added_;
  bool connectionAdded_ = false;
  std::unordered_map<const SSL*, Connection> connections_;
  std::jthread watchdog_;  // last: it starts once everything else is ready
};

}  // namespace vintra::service
