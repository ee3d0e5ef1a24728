#include "service/line_test_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace vintra::service::test {

namespace {

void SetTimeout(int socket, int option, std::chrono::milliseconds patience) {
  const timeval timeout{static_cast<time_t>(patience.count() / 1000),
                        static_cast<suseconds_t>(patience.count() % 1000 * 1000)};
  setsockopt(socket, SOL_SOCKET, option, &timeout, sizeof timeout);
}

}  // namespace

LineTestClient::LineTestClient(int port, std::chrono::milliseconds patience)
    : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  SetTimeout(socket_, SO_RCVTIMEO, patience);
  SetTimeout(socket_, SO_SNDTIMEO, patience);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connected_ = ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

LineTestClient::~LineTestClient() { ::close(socket_); }

bool LineTestClient::send(std::string_view bytes) {
  while (connected_ && !bytes.empty()) {
    const ssize_t written = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return connected_;
}

std::optional<std::string> LineTestClient::readLine() {
  std::size_t end = received_.find('\n');
  while (end == std::string::npos) {
    if (!readSome()) return std::nullopt;
    end = received_.find('\n');
  }
  std::string line = received_.substr(0, end);
  received_.erase(0, end + 1);
  return line;
}

std::optional<std::string> LineTestClient::readToEnd() {
  while (readSome()) {
  }
  if (!ended_) return std::nullopt;
  return std::exchange(received_, {});
}

bool LineTestClient::readSome() {
  if (!connected_ || ended_) return false;
  char buffer[16 * 1024];
  const ssize_t read = ::recv(socket_, buffer, sizeof buffer, 0);
  if (read <= 0) {
    // A close (0) or a reset ends the connection; a time-out does not.
    ended_ = read == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    return false;
  }
  received_.append(buffer, static_cast<std::size_t>(read));
  return true;
}

}  // namespace vintra::service::test
