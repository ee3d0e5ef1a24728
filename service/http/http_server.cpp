/*
 * Accepts TCP connections, counts them against the limits and hands each admitted one to an
 * HttpConnection of its own, all on one TLS context. bind() must succeed before start(), which
 * queues the first accept and starts the I/O threads; from then on accept() queues itself again.
 * stop() takes the parts down in a fixed order, after which bind() returns -1 and start() does
 * nothing.
 */
#include "service/http/http_server.h"

#include <openssl/ssl.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>

#include "service/http/http_connection.h"
#include "service/service_errors.h"

namespace vintra::service {

namespace net = boost::asio;
using boost::system::error_code;
using net::ip::tcp;

namespace {

// A few threads for the sockets: none of them ever waits for a client.
constexpr int kIoThreads = 2;
// After a failed accept (out of descriptors, say), the next is tried after this pause.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);

net::ssl::context TlsContext(const ServiceCertificate& certificate) {
  net::ssl::context context(net::ssl::context::tls_server);
  context.set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                      net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 |
                      net::ssl::context::no_tlsv1_1 | net::ssl::context::no_compression);
  SSL_CTX* native = context.native_handle();
  // The certificate goes in before the key: OpenSSL checks a key against the certificate already
  // set and refuses one that does not belong to it.
  if (SSL_CTX_use_certificate(native, certificate.certificate.get()) != 1 ||
      SSL_CTX_use_PrivateKey(native, certificate.key.get()) != 1) {
    throw ListenError(QStringLiteral("The TLS set-up of the service failed"));
  }
  // An idle connection keeps no read or write buffers.
  SSL_CTX_set_mode(native, SSL_MODE_RELEASE_BUFFERS);
  return context;
}

}  // namespace

HttpServer::HttpServer(const ServiceCertificate& certificate, HttpServerSetup setup)
    : setup_(std::move(setup)),
      tls_(TlsContext(certificate)),
      count_(setup_.limits.mostConnections, setup_.limits.mostConnectionsPerAddress),
      io_(std::make_unique<net::io_context>()),
      acceptor_(std::in_place, *io_),
      acceptPause_(std::in_place, *io_),
      workers_(std::make_unique<WorkerPool>(setup_.limits.workers)) {}

HttpServer::~HttpServer() { stop(); }

int HttpServer::bind(const std::string& address, int port) {
  if (!io_) return -1;
  error_code error;
  tcp::resolver resolver(*io_);
  const auto found =
      resolver.resolve(address, std::to_string(port),
                       tcp::resolver::passive | tcp::resolver::numeric_service, error);
  if (error || found.empty()) return -1;
  // Only the first address that a name resolves to is tried.
  const tcp::endpoint endpoint = found.begin()->endpoint();
  acceptor_->open(endpoint.protocol(), error);
  if (!error) acceptor_->set_option(tcp::acceptor::reuse_address(true), error);
  if (!error) acceptor_->bind(endpoint, error);
  if (!error) acceptor_->listen(net::socket_base::max_listen_connections, error);
  if (error) {
    acceptor_->close(error);
    return -1;
  }
  // Asked of the socket rather than taken from the argument, since for port 0 the system has
  // chosen the number.
  return acceptor_->local_endpoint().port();
}

void HttpServer::start() {
  if (!io_ || !ioThreads_.empty() || !acceptor_->is_open()) return;
  // Queued before the threads start, because run() returns at once when the context has no work.
  accept();
  for (int index = 0; index < kIoThreads; ++index) {
    ioThreads_.push_back(SignalFreeThread([this](std::stop_token) { io_->run(); }));
  }
}

void HttpServer::stop() {
  // An empty io_ marks a stopped server, so the destructor may call this again. It joins the I/O
  // threads and the workers, so it must not be called from one of them.
  if (!io_) return;
  io_->stop();
  ioThreads_.clear();  // joins
  // The workers go first: their tasks answer through the I/O context. What is left in the
  // context then holds the connections, and goes with it.
  workers_.reset();
  acceptPause_.reset();
  acceptor_.reset();
  io_.reset();
}

void HttpServer::accept() {
  // Each new socket gets a strand of its own as executor, so that its handlers do not run on two
  // I/O threads at the same time.
  acceptor_->async_accept(net::make_strand(*io_), [this](error_code error, tcp::socket socket) {
    if (error == net::error::operation_aborted) return;
    if (error) {
      acceptPause_->expires_after(kAcceptPause);
      acceptPause_->async_wait([this](error_code waited) {
        if (!waited) accept();
      });
      return;
    }
    admit(std::move(socket));
    accept();
  });
}

void HttpServer::admit(tcp::socket socket) {
  error_code error;
  const tcp::endpoint remote = socket.remote_endpoint(error);
  // The client may be gone already; without its address the connection cannot be counted.
  if (error) return;
  std::string address = remote.address().to_string();
  if (!count_.tryAdd(address)) return;  // closed as it goes
  socket.set_option(tcp::no_delay(true), error);
  const ServerParts parts{setup_, *workers_, count_};
  // The server keeps no pointer to the connection. It does lend out the worker pool, which is why
  // stop() joins the I/O threads before it drops the pool.
  std::make_shared<HttpConnection>(HttpConnection::Stream(std::move(socket), tls_), parts,
                                   std::move(address))
      ->start();
}

}  // namespace vintra::service
