/*
 * Runs a small TCP server on threads of its own: one thread accepts, and each connection gets a
 * further thread that reads until it can answer a policy request or a line. The lock guards the
 * policy ports, the fault and the recorded lines, which a test may change or read while
 * connections run. Waiting is cut into short polls, so setting the stop flag lets the threads end
 * and the destructor join them.
 */
#include "support/flash_game_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace vintra {

namespace {

using namespace std::string_literals;

// The length is spelled out because a constructor from a plain C string would stop at the NUL: 22
// characters and the NUL make 23.
const std::string kPolicyRequest("<policy-file-request/>\0", 23);

void SendAll(int connection, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
    // closed connection into an error; otherwise SIGPIPE could end the whole test process.
    const ssize_t written = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (written <= 0) return;
    sent += static_cast<std::size_t>(written);
  }
}

// Waits up to the time given for the socket to be readable; false when stopping or timed out.
bool Readable(int socket, const std::atomic<bool>& stopping, int timeoutMs = 10000) {
  for (int waited = 0; waited < timeoutMs && !stopping; waited += 50) {
    pollfd entry{socket, POLLIN, 0};
    if (::poll(&entry, 1, 50) > 0) return true;
  }
  return false;
}

// Closes the connection with a reset rather than an orderly end.
void Reset(int connection) {
  // Linger switched on with a time of zero makes close() drop the connection with a RST.
  const linger abrupt{1, 0};
  ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
  ::close(connection);
}

}  // namespace

FlashGameServer::FlashGameServer(std::string policyDomain, std::string policyPorts,
                                 const std::string& loopbackAddress)
    : policyDomain_(std::move(policyDomain)), policyPorts_(std::move(policyPorts)) {
  if (loopbackAddress.rfind("127.", 0) != 0) throw std::invalid_argument("Not a loopback address");
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  ::inet_pton(AF_INET, loopbackAddress.c_str(), &address.sin_addr);
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("The test game server could not listen");
  }
  // The address was bound with port 0, so the kernel chose a free port and getsockname() reported
  // it.
  port_ = ntohs(address.sin_port);
  accepting_ = std::thread([this] { serve(); });
}

FlashGameServer::~FlashGameServer() {
  stopping_ = true;
  // Only the accepting thread adds to talks_, so once it is joined the list can be walked without
  // the lock.
  accepting_.join();
  for (std::thread& talk : talks_) talk.join();
  ::close(listener_);
}

void FlashGameServer::setPolicyPorts(const std::string& ports) {
  const std::lock_guard guard(lock_);
  policyPorts_ = ports;
}

void FlashGameServer::setFault(NetworkFault fault) {
  const std::lock_guard guard(lock_);
  fault_ = fault;
}

std::vector<std::string> FlashGameServer::lines() const {
  const std::lock_guard guard(lock_);
  return lines_;
}

void FlashGameServer::serve() {
  while (!stopping_) {
    if (!Readable(listener_, stopping_, 100)) continue;
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection >= 0) talks_.emplace_back([this, connection] { talk(connection); });
  }
}

void FlashGameServer::talk(int connection) {
  std::string received;
  char buffer[4096];
  while (Readable(connection, stopping_)) {
    const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
    if (count <= 0) break;
    received.append(buffer, static_cast<std::size_t>(count));
    std::optional<NetworkFault> fault;
    {
      const std::lock_guard guard(lock_);
      fault = fault_;
    }
    // Looked for before the lines, since the request ends in a NUL and has no line feed. It may
    // arrive in pieces, so the test runs on everything gathered so far.
    if (received.rfind(kPolicyRequest, 0) == 0) {
      answerPolicy(connection, fault);
      break;
    }
    // Takes out each complete line; an unfinished one stays in `received` until the next read
    // completes it.
    for (std::size_t end = received.find('\n'); end != std::string::npos; end = received.find('\n')) {
      const std::string line = received.substr(0, end);
      received.erase(0, end + 1);
      {
        const std::lock_guard guard(lock_);
        lines_.push_back(line);
      }
      if (line.rfind("PING ", 0) != 0) continue;
      if (fault == NetworkFault::ResetMidAnswer) {
        SendAll(connection, "PON");
        Reset(connection);
        // Returns past the close() below: Reset() has closed the descriptor, and its number may
        // already belong to another connection.
        return;
      }
      // "PING 7" becomes "PONG 7", as substr(5) skips the word and its space.
      SendAll(connection, "PONG " + line.substr(5) + "\n");
    }
  }
  ::close(connection);
}

void FlashGameServer::answerPolicy(int connection, std::optional<NetworkFault> fault) {
  if (fault == NetworkFault::StalledPastTimeout) {
    // Not a word back, until the asker gives up or the server stops.
    char ignored[256];
    while (Readable(connection, stopping_) && ::recv(connection, ignored, sizeof ignored, 0) > 0) {
    }
    return;
  }
  if (fault == NetworkFault::Garbage) {
    SendAll(connection, "\x89\x01\xff garbage \x1f{[\0"s);
    return;
  }
  std::string ports;
  {
    const std::lock_guard guard(lock_);
    ports = policyPorts_;
  }
  SendAll(connection, "<?xml version=\"1.0\"?><cross-domain-policy><allow-access-from domain=\"" +
                          policyDomain_ + "\" to-ports=\"" + ports + "\"/></cross-domain-policy>" +
                          std::string(1, '\0'));
}

}  // namespace vintra
