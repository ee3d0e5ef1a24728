/*
 * Opens a listening socket on a free loopback port and lets the kernel complete connections by
 * itself; no thread runs, and connections are accepted only when a test asks about them.
 */
#include "support/loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace vintra {

LoopbackListener::LoopbackListener() {
  socket_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const bool listening =
      socket_ >= 0 &&
      bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      listen(socket_, 16) == 0 &&
      getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  if (!listening) {
    // A constructor that throws gets no destructor call, so the socket is closed here.
    if (socket_ >= 0) close(socket_);
    throw std::runtime_error("The loopback listener could not start");
  }
  port_ = ntohs(address.sin_port);
}

LoopbackListener::~LoopbackListener() { close(socket_); }

QString LoopbackListener::httpUrl(const std::string& path) const {
  return QStringLiteral("http://127.0.0.1:%1").arg(port_) + QString::fromStdString(path);
}

// Each call takes one connection off the backlog: after a single connect the first call gives
// true, the next false.
bool LoopbackListener::wasConnected() const {
  // The socket does not block: with an empty backlog accept() fails at once.
  const int connection = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
  if (connection < 0) return false;
  close(connection);
  return true;
}

}  // namespace vintra
