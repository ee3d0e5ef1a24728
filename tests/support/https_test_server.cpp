/*
 * Wraps an httplib server so that tests can change its answers while it runs. Construction sets up
 * TLS or plain HTTP, sends the registered methods to one dispatcher, binds the port and waits
 * until the listening thread runs. For each request the dispatcher logs it and looks up its
 * handler under the lock, then waits and answers outside it. The helpers at the end pin a server's
 * certificate for its origin and find a port that has just been freed.
 */
#include "support/https_test_server.h"

#include <algorithm>
#include <stdexcept>

#include "net/tls_trust.h"
#include "service/certificate.h"

namespace vintra {

HttpsTestServer::HttpsTestServer(Transport transport, int port, const std::string& loopbackAddress)
    : address_(loopbackAddress) {
  // Only loopback addresses: a test server must never be reachable from elsewhere.
  if (address_.rfind("127.", 0) != 0) throw std::invalid_argument("Not a loopback address: " + address_);
  if (transport == Transport::Tls) {
    const service::ServiceCertificate certificate = service::MakeSelfSignedCertificate();
    certificateSha256_ = certificate.sha256;
    scheme_ = QStringLiteral("https");
    // The server takes its own references to the certificate and key.
    server_ =
        std::make_unique<httplib::SSLServer>(certificate.certificate.get(), certificate.key.get());
  } else {
    scheme_ = QStringLiteral("http");
    server_ = std::make_unique<httplib::Server>();
  }
  if (!server_->is_valid()) throw std::runtime_error("The test HTTPS server could not start");

  // Every method goes through one dispatcher, so handlers may be added while the server runs.
  const auto dispatcher = [this](const httplib::Request& request, httplib::Response& response) {
    dispatch(request, response);
  };
  const std::string anyPath = ".*";
  server_->Get(anyPath, dispatcher)
      .Post(anyPath, dispatcher)
      .Put(anyPath, dispatcher)
      .Patch(anyPath, dispatcher)
      .Delete(anyPath, dispatcher)
      .Options(anyPath, dispatcher);

  // Port 0 asks for any free port. A given port that cannot be bound becomes -1, so both ways of
  // failing end in the check below.
  port_ = port == 0 ? server_->bind_to_any_port(address_)
                    : (server_->bind_to_port(address_, port) ? port : -1);
  if (port_ <= 0) throw std::runtime_error("The test HTTPS server found no port to listen on");
  // The socket already listens: connections made before the thread runs wait in its backlog.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only takes effect once the server runs, so the destructor must not come earlier.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpsTestServer::~HttpsTestServer() {
  // stop() makes listen_after_bind() return, without which join() would wait forever.
  server_->stop();
  thread_.join();
}

void HttpsTestServer::on(const std::string& method, const std::string& path, Handler handler) {
  const std::lock_guard guard(lock_);
  handlers_[{method, path}] = std::move(handler);
}

void HttpsTestServer::redirect(const std::string& path, const QString& to) {
  on("GET", path,
     [target = to.toStdString()](const httplib::Request&, httplib::Response& response) {
       response.set_redirect(target);
       response.set_content("moved", "text/plain");
     });
}

void HttpsTestServer::serve(const std::string& path, const std::string& body, int status) {
  on("GET", path, [body, status](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_content(body, "application/octet-stream");
  });
}

void HttpsTestServer::setResponseDelay(std::chrono::milliseconds delay) {
  const std::lock_guard guard(lock_);
  delay_ = delay;
}

QString HttpsTestServer::origin() const {
  return QStringLiteral("%1://%2:%3").arg(scheme_, QString::fromStdString(address_)).arg(port_);
}

QString HttpsTestServer::url(const std::string& path) const {
  return origin() + QString::fromStdString(path);
}

std::vector<RecordedRequest> HttpsTestServer::requests() const {
  const std::lock_guard guard(lock_);
  return requests_;
}

int HttpsTestServer::requestCount(const std::string& path) const {
  const std::lock_guard guard(lock_);
  // Counts by path alone, whatever the method or query: GET /a?x=1 and POST /a together give 2 for
  // "/a".
  return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                        [&](const RecordedRequest& r) { return r.path == path; }));
}

void HttpsTestServer::dispatch(const httplib::Request& request, httplib::Response& response) {
  Handler handler;
  std::chrono::milliseconds delay;
  {
    const std::lock_guard guard(lock_);
    // Logged ahead of the delay too, so a test can already see a request whose answer is still
    // held back.
    requests_.push_back(
        {request.method, request.path, request.target, request.headers, request.body});
    const auto found = handlers_.find({request.method, request.path});
    // Copied out, so that on() may replace the entry while this request still runs the earlier
    // handler.
    if (found != handlers_.end()) handler = found->second;
    delay = delay_;
  }
  // Sleeping without the lock keeps other requests, and a test that calls on() or requests(), from
  // waiting along.
  std::this_thread::sleep_for(delay);
  if (handler) {
    handler(request, response);
  } else {
    response.status = 404;
    response.set_content("not found", "text/plain");
  }
}

// Keeps the origin as text, so the destructor unpins the same one without needing the server
// again.
ScopedTlsPin::ScopedTlsPin(const HttpsTestServer& server) : origin_(server.origin()) {
  TlsTrust::pin(origin_, server.certificateSha256());
}

ScopedTlsPin::~ScopedTlsPin() { TlsTrust::unpin(origin_); }

int ClosedLoopbackPort() {
  const HttpsTestServer gone;
  // The port is read before `gone` is destroyed, and its destructor then stops the server and
  // frees the port.
  return gone.port();
}

QString ClosedLoopbackOrigin() {
  return QStringLiteral("https://127.0.0.1:%1").arg(ClosedLoopbackPort());
}

}  // namespace vintra
