#pragma once

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "service/http/connection_count.h"
#include "service/http/worker_pool.h"

namespace vintra::service {

struct HttpServerSetup;

// What a connection uses of its server, which outlives it.
struct ServerParts {
  const HttpServerSetup& setup;
  WorkerPool& workers;
  ConnectionCount& count;
};

// One client connection, from its TLS handshake to its close, driven by the I/O threads (one at a
// time, through the socket's strand). It reads each request whole under the limits, hands it to
// the workers, and writes the answer; one clock (idle, request or answer, see HttpLimits) runs at
// every moment, and when it runs out the connection is closed. It was counted for its address
// before it was made and uncounts itself when it goes.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  using Stream = boost::asio::ssl::stream<boost::asio::ip::tcp::socket>;

  HttpConnection(Stream stream, const ServerParts& parts, std::string address);
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  void start();

 private:
  using Clock = std::chrono::steady_clock;
  struct Exchange;

  void runClockUntil(Clock::time_point end);
  void waitForRequest();
  void readHead();
  void onHead(boost::system::error_code error);
  void readBody();
  void readUntilEnd(std::string body);
  void handOver(std::string unframedBody, bool lastRequest);
  void answer(std::shared_ptr<Exchange> exchange);
  void refuse(int status, const char* text);
  template <class Response>
  void send(std::shared_ptr<Response> response, std::shared_ptr<Exchange> exchange);
  void onSent(const std::shared_ptr<Exchange>& exchange, boost::system::error_code error);
  void linger();
  // Ends the connection at once, its clock run out.
  void cut();
  void close();

  Stream stream_;
  boost::asio::steady_timer clock_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  const ServerParts parts_;
  const std::string address_;
  Clock::time_point requestStart_;
  bool firstRequest_ = true;
  std::atomic<bool> closed_ = false;
};

}  // namespace vintra::service
