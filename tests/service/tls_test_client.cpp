/*
 * Connects a plain socket to the loopback address, runs a TLS handshake over it and gathers all
 * that is read in one growing text. The other reading methods go through readSome(), and
 * connected_ guards each use of the TLS object, which is null when the socket could not be
 * connected.
 */
#include "service/tls_test_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QUrl>
#include <algorithm>
#include <csignal>
#include <cstdlib>

namespace vintra::service::test {

namespace {

constexpr std::string_view kHeadEnd = "\r\n\r\n";

void SetTimeout(int socket, int option, std::chrono::milliseconds patience) {
  // Splits milliseconds into seconds and microseconds: 2500 becomes 2 and 500000.
  const timeval timeout{static_cast<time_t>(patience.count() / 1000),
                        static_cast<suseconds_t>(patience.count() % 1000 * 1000)};
  setsockopt(socket, SOL_SOCKET, option, &timeout, sizeof timeout);
}

}  // namespace

int ConnectedLoopbackSocket(int port, const char* source, int receiveBuffer) {
  // A write to a connection the service has closed fails instead of ending the test program.
  static const bool pipeSignalIgnored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  (void)pipeSignalIgnored;
  const int connection = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays 0, so the system picks a free one when the socket is bound.
  sockaddr_in from{};
  from.sin_family = AF_INET;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connection >= 0 && receiveBuffer > 0) {
    // Set before connecting, because TCP settles its window scale while the connection is made.
    setsockopt(connection, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  }
  // The conditions run in order, so a failed socket() never reaches bind() or connect().
  if (connection < 0 || ::inet_pton(AF_INET, source, &from.sin_addr) != 1 ||
      ::bind(connection, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
      ::connect(connection, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
    if (connection >= 0) ::close(connection);
    return -1;
  }
  return connection;
}

TlsTestClient::TlsTestClient(int port, std::chrono::milliseconds patience, const char* source,
                             int receiveBuffer)
    : socket_(ConnectedLoopbackSocket(port, source, receiveBuffer)),
      context_(SSL_CTX_new(TLS_client_method()), SSL_CTX_free) {
  if (socket_ < 0) return;
  // The timeouts precede the handshake so that they limit it too.
  SetTimeout(socket_, SO_RCVTIMEO, patience);
  SetTimeout(socket_, SO_SNDTIMEO, patience);
  ssl_.reset(SSL_new(context_.get()));
  SSL_set_fd(ssl_.get(), socket_);
  connected_ = SSL_connect(ssl_.get()) == 1;
}

TlsTestClient::~TlsTestClient() {
  // The TLS object goes before the descriptor it uses. SSL_set_fd does not hand over the socket,
  // so it is closed here.
  ssl_.reset();
  if (socket_ >= 0) ::close(socket_);
}

bool TlsTestClient::send(std::string_view bytes) {
  while (connected_ && !bytes.empty()) {
    const int written = SSL_write(ssl_.get(), bytes.data(), static_cast<int>(bytes.size()));
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return connected_;
}

std::string TlsTestClient::answerHead() {
  // Searches all that was received, since the empty line may be split between two reads. The
  // result may also hold the start of the body.
  while (received_.find(kHeadEnd) == std::string::npos && readSome()) {
  }
  return received_;
}

bool TlsTestClient::endedWithin(std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (connected_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    pollfd readable{socket_, POLLIN, 0};
    // Bytes OpenSSL has already deciphered do not show in poll(), so they are asked for first. The
    // wait is kept from going below 0 because a negative one would last forever.
    if (SSL_pending(ssl_.get()) == 0 &&
        ::poll(&readable, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0))) <= 0) {
      return false;
    }
    if (!readSome()) return true;
  }
  return true;
}

bool TlsTestClient::readSome() {
  if (!connected_) return false;
  // 16 KiB is the most plain text a TLS record carries.
  char buffer[16 * 1024];
  const int read = SSL_read(ssl_.get(), buffer, sizeof buffer);
  if (read <= 0) return false;
  received_.append(buffer, static_cast<std::size_t>(read));
  return true;
}

bool TlsTestClient::closedByPeer() const { return !connected_ || PeerClosed(socket_); }

bool PeerClosed(int socket) {
  pollfd readable{socket, POLLIN, 0};
  if (::poll(&readable, 1, 0) <= 0) return false;
  char byte = 0;
  // A socket is readable both when data waits and when the peer has closed. Peeking tells them
  // apart without taking the byte from the TLS stream: 1 means data, 0 a close, and a negative
  // result an error such as a reset.
  return ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
}

int StatusOf(const std::string& answer) {
  constexpr std::string_view kVersion = "HTTP/1.1 ";
  if (!answer.starts_with(kVersion)) return 0;
  // Reading starts after the version and stops at the first character that is no digit: "HTTP/1.1
  // 431 ..." gives 431.
  return std::atoi(answer.c_str() + kVersion.size());
}

int PortOf(const QString& origin) { return QUrl(origin).port(); }

}  // namespace vintra::service::test
