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
// limits could need. A body is counted on the wire too, whatever its framing (a length, chunks,
// or none until the connection ends): once it passes what the server's largest body could need,
// nothing more is read, the request is answered 413 and the connection ends. The library's own
// limits stay: 5 s for any single read or write, 8 KiB for the request line and for each header
// line.
// The guard must outlive the serving of every server it protects.
class ConnectionGuard {
 public:
  ConnectionGuard(int workers, std::chrono::milliseconds deadline);
  ConnectionGuard(const ConnectionGuard&) = delete;
  ConnectionGuard& operator=(const ConnectionGuard&) = delete;

  // Call before the server listens. Request bodies may take up to largestBody bytes.
  void protect(httplib::SSLServer& server, std::size_t largestBody);

  // For the step before routing: notes that the request's head is complete, and answers 431
  // (closing the connection) when it has too many headers or too much header text, and 415 when
  // the body is compressed (it could unpack to any size).
  httplib::Server::HandlerResponse screenHead(const httplib::Request& request,
                                              httplib::Response& response);

  // For the step before an error answer is written: answers 413 when the request failed because
  // its body was cut off for its size.
  httplib::Server::HandlerResponse screenError(const httplib::Request& request,
                                               httplib::Response& response);

 private:
  using Clock = std::chrono::steady_clock;

  // The request under way on a connection; sizes as received, TLS framing included.
  struct RequestProgress {
    std::size_t headBytes = 0;  // since the request began
    std::size_t bodyBytes = 0;  // since its head was read
    bool headRead = false;
    bool answering = false;
    bool refused = false;       // answered at once (431, 415) or cut off for its body's size
    bool bodyTooLarge = false;  // cut off for its body's size
  };

  struct Connection {
    int socket = -1;
    Clock::time_point deadline;
    std::size_t largestBodyOnTheWire = 0;
    RequestProgress request;
  };

  // The TLS callbacks, which reach the guard through the server's TLS context.
  friend struct TlsHooks;

  void begin(const SSL* ssl);
  void count(const SSL* ssl, bool outgoing, std::size_t recordSize);
  void forget(const SSL* ssl);
  void startAnswer(const httplib::Request& request);
  // Marks the connection's request refused, so that its connection ends after the answer.
  void refuse(const httplib::Request& request);
  void watch(std::stop_token stop);

  const int workers_;
  const std::chrono::milliseconds deadline_;
  std::mutex mutex_;
  std::condition_variable_any added_;
  bool connectionAdded_ = false;
  std::unordered_map<const SSL*, Connection> connections_;
  // Per protected server, through its TLS context; filled before any of them serves.
  std::unordered_map<const SSL_CTX*, std::size_t> largestBodyOnTheWire_;
  std::jthread watchdog_;  // last: it starts once everything else is ready
};

}  // namespace vintra::service
