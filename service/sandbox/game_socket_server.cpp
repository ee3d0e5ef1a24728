/*
 * Accepts game-socket clients and serves them all from one thread. Each round of serve() polls the
 * wake-up eventfd, the listener and every connection, handles what is ready, accepts at most one
 * new client and drops those past their deadline. bind() must come before start(), since it
 * creates the descriptors and the policy answer that the thread uses. stop() signals the eventfd
 * and joins the thread before it closes the listener.
 */
#include "service/sandbox/game_socket_server.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "service/service_errors.h"

namespace vintra::service {

namespace {

constexpr int kBacklog = 64;

[[noreturn]] void CannotListen(const QString& address, int port) {
  throw ListenError(
      QStringLiteral("The publisher sandbox's game socket cannot listen on %1 port %2")
          .arg(address)
          .arg(port));
}

// A listening socket on the numeric address and port; -1 when it cannot be had.
int Listen(const QString& address, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // The numeric flags rule out any name lookup, so a host name such as "localhost" is refused;
  // both IPv4 and IPv6 addresses are taken.
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  addrinfo* found = nullptr;
  if (::getaddrinfo(address.toStdString().c_str(), std::to_string(port).c_str(), &hints, &found) !=
      0) {
    return -1;
  }
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owned(found, freeaddrinfo);
  // The listener is non-blocking because a client may vanish between poll() and accept4(), which
  // would otherwise stall every connection.
  const int listener =
      ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener < 0) return -1;
  // Lets a restarted service bind again while connections of the previous run still linger in
  // TIME_WAIT.
  const int reuse = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  if (::bind(listener, found->ai_addr, found->ai_addrlen) != 0 ||
      ::listen(listener, kBacklog) != 0) {
    ::close(listener);
    return -1;
  }
  return listener;
}

// Asks the system for the real port, which matters when 0 was requested. The port is stored in
// network byte order, hence ntohs().
int BoundPort(int listener) {
  sockaddr_storage bound{};
  socklen_t size = sizeof bound;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &size);
  const in_port_t port = bound.ss_family == AF_INET6
                             ? reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port
                             : reinterpret_cast<const sockaddr_in*>(&bound)->sin_port;
  return ntohs(port);
}

// Handles the connection's events; false when it is over. A failing store ends only the
// connection that met it.
bool HandledWell(GameSocketConnection& connection, short events) {
  // An exception leaving the thread's function would end the whole program.
  try {
    return connection.handle(events);
  } catch (const Error&) {
    return false;
  }
}

}  // namespace

GameSocketServer::GameSocketServer(ServiceStore& store, GameSocketLimits limits)
    : store_(store), limits_(limits) {}

GameSocketServer::~GameSocketServer() {
  stop();
  if (wakeUp_ >= 0) ::close(wakeUp_);
}

void GameSocketServer::bind(const QString& address, int port, const QString& policyHost) {
  listener_ = Listen(address, port);
  // On failure here or below, whatever was already opened stays in its member and is closed by the
  // destructor.
  if (listener_ < 0) CannotListen(address, port);
  wakeUp_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeUp_ < 0) CannotListen(address, port);
  // The policy must name the port actually bound, so it is built only now. Connections refer to
  // this string, so it must not change while serving.
  port_ = BoundPort(listener_);
  policyAnswer_ = SocketPolicyAnswer(policyHost, port_);
}

void GameSocketServer::start() {
  serving_ = std::thread([this] { serve(); });
}

void GameSocketServer::stop() {
  // Not joinable if start() was never called or an earlier stop() has joined, so calling stop()
  // again, as the destructor does, is harmless.
  if (serving_.joinable()) {
    // An eventfd takes writes of eight bytes, hence the 64-bit integer.
    const std::uint64_t one = 1;
    // The eventfd's counter cannot fill up with the few stops there are, so the write succeeds.
    [[maybe_unused]] const ssize_t written = ::write(wakeUp_, &one, sizeof one);
    serving_.join();
  }
  if (listener_ >= 0) ::close(listener_);
  listener_ = -1;
}

void GameSocketServer::serve() {
  std::vector<pollfd> waits;
  for (;;) {
    // Rebuilt each round because the wanted events change. Slots 0 and 1 are fixed, so connection
    // i is found at i + 2.
    waits.assign({{wakeUp_, POLLIN, 0}, {listener_, POLLIN, 0}});
    for (const auto& connection : connections_) {
      waits.push_back({connection->socket(), connection->wantedEvents(), 0});
    }
    if (::poll(waits.data(), waits.size(), pollTimeout()) < 0 && errno != EINTR) break;
    if (waits[0].revents != 0) break;
    // Connections first, in the order poll was given them; new ones are added after.
    for (std::size_t index = 0; index < connections_.size(); ++index) {
      const short events = waits[index + 2].revents;
      // An ended connection is only emptied here and erased after the loop. Erasing at once would
      // shift the later ones, and connection 2 would be handled with the events of connection 1.
      if (events != 0 && !HandledWell(*connections_[index], events)) connections_[index].reset();
    }
    std::erase(connections_, nullptr);
    if (waits[1].revents != 0) accept();
    dropOverdue();
  }
  connections_.clear();
}

void GameSocketServer::accept() {
  const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (socket < 0) return;  // gone again, or no descriptor free: the next round tries again
  // Over the limit the client is still accepted and then closed; left in the queue, it would make
  // every poll() return at once.
  if (connections_.size() >= limits_.mostConnections) {
    ::close(socket);
    return;
  }
  connections_.push_back(
      std::make_unique<GameSocketConnection>(socket, store_, policyAnswer_, limits_.idleTimeout));
}

void GameSocketServer::dropOverdue() {
  const auto now = GameSocketConnection::Clock::now();
  std::erase_if(connections_, [now](const std::unique_ptr<GameSocketConnection>& connection) {
    return connection->deadline() <= now;
  });
}

int GameSocketServer::pollTimeout() const {
  // Without connections there is no deadline, so poll() waits until a client or stop() wakes it.
  if (connections_.empty()) return -1;
  const auto next = std::min_element(
      connections_.begin(), connections_.end(),
      [](const auto& first, const auto& second) { return first->deadline() < second->deadline(); });
  // Rounded up: with 0.4 ms left, rounding down would give 0 and make the loop spin until the
  // deadline.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
      (*next)->deadline() - GameSocketConnection::Clock::now());
  // A deadline already past gives a negative number, which poll() would take as waiting without
  // limit.
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
}

}  // namespace vintra::service
