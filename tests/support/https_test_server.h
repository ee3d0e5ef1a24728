#pragma once

#include <httplib.h>

#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vintra {

// A request as the test server received it.
struct RecordedRequest {
  std::string method;
  std::string path;    // without the query
  std::string target;  // as sent, query included
  httplib::Headers headers;
  std::string body;
};

// A real HTTPS server on 127.0.0.1 for tests, with a self-signed certificate made fresh for each
// server, of the kind vintra-service makes for itself (EC P-256, naming 127.0.0.1). It listens on a
// free port from construction, answers on background threads, and stops in the destructor. Tests
// add handlers per method and exact path at any time; other requests get 404. Every request is
// recorded before its handler runs, so a client that got an answer finds its request in the log.
// Made with Transport::PlainHttp it is the same server without TLS, at http://127.0.0.1:PORT. It
// may listen on another loopback address (127.0.0.2, ...) to stand for a second host.
//   HttpsTestServer server;
//   server.on("GET", "/a.bin", [](const httplib::Request&, httplib::Response& r) {
//     r.set_content("abc", "application/octet-stream"); });
//   ScopedTlsPin pin(server);
//   ... download server.url("/a.bin") ...
class HttpsTestServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  enum class Transport { Tls, PlainHttp };

  // Listens on a free port, or on the port given (to bring a server back where another was), of
  // the loopback address given; any address outside 127.0.0.0/8 is refused.
  explicit HttpsTestServer(Transport transport = Transport::Tls, int port = 0,
                           const std::string& loopbackAddress = "127.0.0.1");
  ~HttpsTestServer();
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  // Answers method and path (the query is not part of the match) with the handler, replacing an
  // earlier one.
  void on(const std::string& method, const std::string& path, Handler handler);
  // Answers GET path with the body (status 200, or the one given).
  void serve(const std::string& path, const std::string& body, int status = 200);
  // Answers GET path with a redirect to the address.
  void redirect(const std::string& path, const QString& to);
  // Waits this long before handling each following request.
  void setResponseDelay(std::chrono::milliseconds delay);

  int port() const { return port_; }
  QString origin() const;  // "https://ADDRESS:PORT", or "http://ADDRESS:PORT" when plain
  QString url(const std::string& path) const;                       // origin + path
  QString certificateSha256() const { return certificateSha256_; }  // lower-case hex; plain: empty

  std::vector<RecordedRequest> requests() const;
  int requestCount(const std::string& path) const;

 private:
  void dispatch(const httplib::Request& request, httplib::Response& response);

  std::unique_ptr<httplib::Server> server_;
  QString scheme_;
  std::string address_;
  QString certificateSha256_;
  int port_ = 0;
  std::thread thread_;

  mutable std::mutex lock_;
  std::map<std::pair<std::string, std::string>, Handler> handlers_;
  std::vector<RecordedRequest> requests_;
  std::chrono::milliseconds delay_{0};
};

// Pins the server's certificate for its origin (TlsTrust) for the life of the guard.
class ScopedTlsPin {
 public:
  explicit ScopedTlsPin(const HttpsTestServer& server);
  ~ScopedTlsPin();
  ScopedTlsPin(const ScopedTlsPin&) = delete;
  ScopedTlsPin& operator=(const ScopedTlsPin&) = delete;

 private:
  QString origin_;
};

// A loopback port where nothing listens: the one a test server had until a moment ago.
int ClosedLoopbackPort();
// "https://127.0.0.1:PORT" on such a port.
QString ClosedLoopbackOrigin();

}  // namespace vintra
