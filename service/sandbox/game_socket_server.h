#pragma once

#include <QString>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "service/sandbox/game_socket_connection.h"
#include "service/storage/service_store.h"

namespace vintra::service {

// The limits of the game socket.
struct GameSocketLimits {
  std::size_t mostConnections = 64;  // one more is closed as soon as it is accepted
  std::chrono::milliseconds idleTimeout = std::chrono::seconds(60);
};

// The publisher sandbox's game socket: plain TCP, serving GameSocketSession's line protocol and
// Flash's socket policy request, all connections on one thread that waits on them with poll().
// bind() opens the port, start() serves on the thread, stop() closes every connection and waits
// for the thread. The store must outlive the server.
class GameSocketServer {
 public:
  explicit GameSocketServer(ServiceStore& store, GameSocketLimits limits = {});
  ~GameSocketServer();
  GameSocketServer(const GameSocketServer&) = delete;
  GameSocketServer& operator=(const GameSocketServer&) = delete;

  // Port 0 picks a free port. The socket policy admits movies from policyHost. Raises
  // ListenError when the address or port cannot be used.
  void bind(const QString& address, int port, const QString& policyHost);
  // The port it listens on, after bind().
  int port() const { return port_; }
  void start();
  // Closes the port too; port() keeps its number. One thread at a time, serving or not.
  void stop();

 private:
  void serve();
  void accept();
  void dropOverdue();
  int pollTimeout() const;

  ServiceStore& store_;
  const GameSocketLimits limits_;
  int listener_ = -1;
  int wakeUp_ = -1;  // an eventfd that stop() signals
  int port_ = 0;
  std::string policyAnswer_;
  std::vector<std::unique_ptr<GameSocketConnection>> connections_;
  std::thread serving_;
};

}  // namespace vintra::service
