#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "service/certificate.h"
#include "service/http/connection_count.h"
#include "service/http/http_limits.h"
#include "service/http/route_table.h"
#include "service/http/worker_pool.h"

namespace vintra::service {

// How one server behaves, besides its routes' answers.
struct HttpServerSetup {
  HttpLimits limits;
  RouteTable routes;
  // Headers every answer carries, before its own.
  std::vector<std::pair<std::string, std::string>> defaultHeaders;
  // Turns a handler's exception into its answer.
  std::function<void(const HttpRequest&, HttpAnswer&, std::exception_ptr)> answerFailure;
  // Called once each answer is sent, with the time from the complete request to the last byte.
  std::function<void(const HttpRequest&, int status, std::chrono::microseconds)> answered;
};

// An HTTPS server on the service's certificate. Its sockets are served by a few I/O threads that
// never wait for a client; a complete request goes to a pool of limits.workers threads for its
// handler, so a slow or idle client holds no worker, only its connection, and that under the
// limits of HttpLimits. bind() opens the port, start() serves, stop() (or the destructor) ends
// the serving for good: the port and every connection are closed, handlers under way are waited
// for.
class HttpServer {
 public:
  HttpServer(const ServiceCertificate& certificate, HttpServerSetup setup);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Listens on the address (a name or IP) and port (0 picks a free one); the port, or -1 when
  // it cannot be used.
  int bind(const std::string& address, int port);
  void start();
  void stop();

 private:
  void accept();
  void admit(boost::asio::ip::tcp::socket socket);

  const HttpServerSetup setup_;
  boost::asio::ssl::context tls_;
  ConnectionCount count_;
  // Until stop(), which drops them and with them every connection.
  std::unique_ptr<boost::asio::io_context> io_;
  std::optional<boost::asio::ip::tcp::acceptor> acceptor_;
  std::optional<boost::asio::steady_timer> acceptPause_;
  std::unique_ptr<WorkerPool> workers_;
  std::vector<std::jthread> ioThreads_;
};

}  // namespace vintra::service
