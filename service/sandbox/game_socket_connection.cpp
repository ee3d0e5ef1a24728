/*
 * Runs one client's exchange as a small state machine driven by poll events. Received bytes go
 * into input_, each complete part is answered into output_, and output_ is sent as far as the
 * socket takes it. closing_ stops further answers; once output_ is empty, finished_ marks that the
 * sending side is shut and the client's close is awaited.
 */
#include "service/sandbox/game_socket_connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace vintra::service {

namespace {

constexpr std::size_t kReadSize = 4096;

// How long a finished connection waits for the client to close before closing anyway.
constexpr std::chrono::seconds kCloseGrace{2};

// Reads errno, so it must be called directly after the failed call. An interrupted call counts as
// well: the connection stays and the next round tries again.
bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

}  // namespace

GameSocketConnection::GameSocketConnection(int socket, ServiceStore& store,
                                           const std::string& policyAnswer,
                                           std::chrono::milliseconds idleTimeout)
    : socket_(socket),
      policyAnswer_(policyAnswer),
      idleTimeout_(idleTimeout),
      session_(store),
      deadline_(Clock::now() + idleTimeout) {}

GameSocketConnection::~GameSocketConnection() { ::close(socket_); }

short GameSocketConnection::wantedEvents() const { return output_.empty() ? POLLIN : POLLOUT; }

bool GameSocketConnection::handle(short events) {
  if ((events & POLLOUT) != 0 && !writeSome()) return false;
  // A hang-up or error is noticed through recv(), which then returns 0 or fails. If output is
  // still waiting, the send below meets the error instead.
  if ((events & (POLLIN | POLLHUP | POLLERR)) != 0 && output_.empty() && !readSome()) {
    return false;
  }
  // Sends fresh answers at once instead of waiting for another poll round.
  return writeSome();
}

bool GameSocketConnection::readSome() {
  std::array<char, kReadSize> bytes{};
  const ssize_t size = ::recv(socket_, bytes.data(), bytes.size(), 0);
  if (size == 0) return false;  // the client closed
  if (size < 0) return WouldBlock();
  // A finished connection only waits for the client's close, and drops what still comes.
  if (finished_) return true;
  // Moved only for an unfinished connection, so a client that keeps sending cannot stretch the
  // closing grace.
  deadline_ = Clock::now() + idleTimeout_;
  input_.append({bytes.data(), static_cast<std::size_t>(size)});
  answerParts();
  return true;
}

void GameSocketConnection::answerParts() {
  // One read may bring several lines, and all are answered in order until one closes the
  // connection; the rest are then left unanswered.
  while (!closing_) {
    GameSocketInput::Part part = input_.next();
    switch (part.kind) {
      case GameSocketInput::Kind::NeedMore:
        return;
      case GameSocketInput::Kind::PolicyRequest:
        output_ += policyAnswer_;
        closing_ = true;
        break;
      case GameSocketInput::Kind::TooLong:
        closing_ = true;
        break;
      case GameSocketInput::Kind::Line: {
        const GameSocketReply reply = session_.answer(part.line);
        output_ += reply.line + '\n';
        closing_ = reply.close;
        break;
      }
    }
  }
}

bool GameSocketConnection::writeSome() {
  while (!output_.empty()) {
    // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE, which by
    // default ends the whole program.
    const ssize_t size = ::send(socket_, output_.data(), output_.size(), MSG_NOSIGNAL);
    if (size < 0) return WouldBlock();
    output_.erase(0, static_cast<std::size_t>(size));
  }
  // The finished_ test lets finish() run once; otherwise every later call would push the deadline
  // further.
  if (closing_ && !finished_) finish();
  return true;
}

void GameSocketConnection::finish() {
  ::shutdown(socket_, SHUT_WR);
  finished_ = true;
  deadline_ = Clock::now() + kCloseGrace;
}

}  // namespace vintra::service
