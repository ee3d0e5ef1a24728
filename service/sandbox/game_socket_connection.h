#pragma once

#include <chrono>
#include <string>

#include "service/sandbox/game_socket_input.h"
#include "service/sandbox/game_socket_session.h"
#include "service/storage/service_store.h"

namespace vintra::service {

// One client of the game socket on its non-blocking socket: reads what it sends, answers each
// part through its session and writes the answers. It reads nothing more while an answer waits
// to be written, so a client that never reads holds only a bounded amount of memory. After a
// closing answer it writes what is left, ends its side and waits a moment for the client to close,
// so the answer is not lost to a reset. The connection owns the socket and closes it.
class GameSocketConnection {
 public:
  using Clock = std::chrono::steady_clock;

  // policyAnswer is the whole answer to a policy request; it and the store must outlive the
  // connection. The client has idleTimeout from now, and from each arrival, to send something.
  GameSocketConnection(int socket, ServiceStore& store, const std::string& policyAnswer,
                       std::chrono::milliseconds idleTimeout);
  ~GameSocketConnection();
  GameSocketConnection(const GameSocketConnection&) = delete;
  GameSocketConnection& operator=(const GameSocketConnection&) = delete;

  int socket() const { return socket_; }
  // The poll events to wait for.
  short wantedEvents() const;
  // Handles the events poll reported; false once the connection is over.
  bool handle(short events);
  // When the connection is over unless the client does something first.
  Clock::time_point deadline() const { return deadline_; }

 private:
  bool readSome();
  void answerParts();
  bool writeSome();
  void finish();

  const int socket_;
  const std::string& policyAnswer_;
  const std::chrono::milliseconds idleTimeout_;
  GameSocketSession session_;
  GameSocketInput input_;
  std::string output_;
  bool closing_ = false;   // no more answers: write what is left, then end
  bool finished_ = false;  // our side is ended; waiting for the client's close
  Clock::time_point deadline_;
};

}  // namespace vintra::service
