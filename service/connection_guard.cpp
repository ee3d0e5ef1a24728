#include "service/connection_guard.h"

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <functional>
#include <optional>

namespace vintra::service {

namespace {

// What the head of a request may take on the wire before it is routed: the header allowance, the
// request line the library reads (up to 8 KiB), one TLS record that may carry the start of a
// body as well (16 KiB), and room for the handshake and the framing of the records.
constexpr std::size_t kHeadOnTheWire = kLargestHeaderSection + 8 * 1024 + 16 * 1024 + 8 * 1024;

constexpr std::size_t kRecordHeaderSize = 5;

// What a body of `largest` bytes may take on the wire: chunk framing and TLS records of sensible
// sizes add far less than an eighth, and the last record may carry the start of the next request.
std::size_t BodyOnTheWire(std::size_t largest) { return largest + largest / 8 + 32 * 1024; }

// A body the library would unpack: however small on the wire, it could grow to any size.
bool IsCompressed(const httplib::Request& request) {
  const std::string encoding = request.get_header_value("Content-Encoding");
  return !encoding.empty() && encoding != "identity";
}

// Takes nothing more from the client: the connection's next read ends it, as a close from the
// client would. Only the worker that serves the connection calls this; OpenSSL and the library
// hand that worker its own TLS state as const.
void StopReading(const SSL* ssl) {
  SSL* own = const_cast<SSL*>(ssl);
  SSL_set_shutdown(own, SSL_get_shutdown(own) | SSL_RECEIVED_SHUTDOWN);
}

// Starts the thread with every signal blocked in it: the process's signals are for the threads
// that wait for them (the service's shutdown watcher), whenever those start.
std::jthread WithoutSignals(std::function<void(std::stop_token)> body) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  std::jthread thread(std::move(body));
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return thread;
}

// Names, values, ": " and CR LF of every header.
std::size_t HeaderTextSize(const httplib::Headers& headers) {
  std::size_t size = 0;
  for (const auto& [name, value] : headers) size += name.size() + value.size() + 4;
  return size;
}

}  // namespace

// OpenSSL calls these on the worker thread that serves the connection.
struct TlsHooks {
  static int guardIndex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
  }
  static int connectionIndex() {
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, &freed);
    return index;
  }
  static ConnectionGuard* guardOf(const SSL* ssl) {
    return static_cast<ConnectionGuard*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), guardIndex()));
  }

  // The handshake starts before the first byte is read, so a client trickling its greeting is
  // already on the clock.
  static void info(const SSL* ssl, int where, int) {
    if ((where & SSL_CB_HANDSHAKE_START) != 0) guardOf(ssl)->begin(ssl);
  }
  static void message(int outgoing, int, int contentType, const void* bytes, std::size_t size,
                      SSL* ssl, void*) {
    if (contentType != SSL3_RT_HEADER || size < kRecordHeaderSize) return;
    const auto* header = static_cast<const unsigned char*>(bytes);
    const std::size_t length = (std::size_t{header[3]} << 8) | header[4];
    guardOf(ssl)->count(ssl, outgoing != 0, size + length);
  }
  // The library frees a connection's TLS state before it closes the socket, so a socket the
  // guard knows is never one that has been closed and reused.
  static void freed(void* ssl, void* guard, CRYPTO_EX_DATA*, int, long, void*) {
    if (guard != nullptr) static_cast<ConnectionGuard*>(guard)->forget(static_cast<SSL*>(ssl));
  }
};

ConnectionGuard::ConnectionGuard(int workers, std::chrono::milliseconds deadline)
    : workers_(workers),
      deadline_(deadline),
      watchdog_(WithoutSignals([this](std::stop_token stop) { watch(stop); })) {}

void ConnectionGuard::protect(httplib::SSLServer& server, std::size_t largestBody) {
  const auto workers = static_cast<std::size_t>(workers_);
  server.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
  server.set_post_routing_handler(
      [this](const httplib::Request& request, httplib::Response&) { startAnswer(request); });
  SSL_CTX* context = server.ssl_context();
  {
    const std::lock_guard lock(mutex_);
    largestBodyOnTheWire_[context] = BodyOnTheWire(largestBody);
  }
  SSL_CTX_set_ex_data(context, TlsHooks::guardIndex(), this);
  SSL_CTX_set_info_callback(context, &TlsHooks::info);
  SSL_CTX_set_msg_callback(context, &TlsHooks::message);
}

httplib::Server::HandlerResponse ConnectionGuard::screenHead(const httplib::Request& request,
                                                             httplib::Response& response) {
  const bool headTooLarge = request.headers.size() > kMostRequestHeaders ||
                            HeaderTextSize(request.headers) > kLargestHeaderSection;
  {
    const std::lock_guard lock(mutex_);
    const auto found = connections_.find(request.ssl);
    if (found != connections_.end()) found->second.request.headRead = true;
  }
  if (headTooLarge) {
    response.status = 431;
  } else if (IsCompressed(request)) {
    response.status = 415;
  } else {
    return httplib::Server::HandlerResponse::Unhandled;
  }
  // The body, if any, is never read: the connection ends after the answer.
  refuse(request);
  StopReading(request.ssl);
  response.set_header("Connection", "close");
  return httplib::Server::HandlerResponse::Handled;
}

httplib::Server::HandlerResponse ConnectionGuard::screenError(const httplib::Request& request,
                                                              httplib::Response& response) {
  {
    const std::lock_guard lock(mutex_);
    const auto found = connections_.find(request.ssl);
    if (found == connections_.end() || !found->second.request.bodyTooLarge) {
      return httplib::Server::HandlerResponse::Unhandled;
    }
  }
  response.status = 413;
  response.set_header("Connection", "close");
  response.set_content("The request body is too large", "text/plain");
  return httplib::Server::HandlerResponse::Handled;
}

void ConnectionGuard::refuse(const httplib::Request& request) {
  const std::lock_guard lock(mutex_);
  const auto found = connections_.find(request.ssl);
  if (found != connections_.end()) found->second.request.refused = true;
}

void ConnectionGuard::begin(const SSL* ssl) {
  const std::lock_guard lock(mutex_);
  const Connection connection{SSL_get_fd(ssl), Clock::now() + deadline_,
                              largestBodyOnTheWire_.at(SSL_get_SSL_CTX(ssl)), RequestProgress{}};
  if (!connections_.try_emplace(ssl, connection).second) {
    return;  // a later handshake on the same connection keeps its clock
  }
  // Marked so that its release reaches forget(). The handshake runs on the connection's own
  // worker, which may change the TLS state OpenSSL hands it as const.
  SSL_set_ex_data(const_cast<SSL*>(ssl), TlsHooks::connectionIndex(), this);
  connectionAdded_ = true;
  added_.notify_one();
}

void ConnectionGuard::count(const SSL* ssl, bool outgoing, std::size_t recordSize) {
  const std::lock_guard lock(mutex_);
  const auto found = connections_.find(ssl);
  if (found == connections_.end()) return;
  Connection& connection = found->second;
  RequestProgress& request = connection.request;
  if (outgoing) {
    // The next request's time runs from the last byte of the answer.
    if (request.answering) connection.deadline = Clock::now() + deadline_;
    // A refusal is one record, already on its way: the socket reads as closed from now on, so
    // the library ends the connection instead of waiting for another request.
    if (request.refused) ::shutdown(connection.socket, SHUT_RD);
    return;
  }
  if (request.answering) request = RequestProgress{};
  if (request.headRead) {
    request.bodyBytes += recordSize;
    if (request.bodyBytes > connection.largestBodyOnTheWire && !request.refused) {
      // The library's read of the body fails now, and its error answer becomes a 413.
      request.refused = true;
      request.bodyTooLarge = true;
      StopReading(ssl);
    }
    return;
  }
  request.headBytes += recordSize;
  if (request.headBytes > kHeadOnTheWire) {
    StopReading(ssl);
    ::shutdown(connection.socket, SHUT_RDWR);
  }
}

void ConnectionGuard::forget(const SSL* ssl) {
  const std::lock_guard lock(mutex_);
  connections_.erase(ssl);
}

void ConnectionGuard::startAnswer(const httplib::Request& request) {
  const std::lock_guard lock(mutex_);
  const auto found = connections_.find(request.ssl);
  if (found == connections_.end()) return;
  found->second.request.answering = true;
  found->second.deadline = Clock::now() + deadline_;
}

void ConnectionGuard::watch(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    const Clock::time_point now = Clock::now();
    std::optional<Clock::time_point> next;
    for (const auto& [ssl, connection] : connections_) {
      if (connection.deadline <= now) {
        // Wakes the worker at once; repeated harmlessly until the worker lets go.
        ::shutdown(connection.socket, SHUT_RDWR);
      } else if (!next || connection.deadline < *next) {
        next = connection.deadline;
      }
    }
    connectionAdded_ = false;
    const auto added = [this] { return connectionAdded_; };
    if (next) {
      added_.wait_until(lock, stop, *next, added);
    } else {
      added_.wait(lock, stop, added);
    }
  }
}

}  // namespace vintra::service
