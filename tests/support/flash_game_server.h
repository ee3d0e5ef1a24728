#pragma once

#include <QString>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/network_fault.h"

namespace vintra {

// A game server of the Flash era on a loopback address, for tests: one TCP port that answers a
// Flash socket policy request ("<policy-file-request/>" and a NUL byte) with its policy and a NUL
// byte, and otherwise answers each line "PING x" with "PONG x". The policy admits movies at home
// on `policyDomain` to the ports `policyPorts` ("*", "1234", "1000-2000", a list of those).
// It can also fail its players as a game server having a bad day does (setFault).
class FlashGameServer {
 public:
  FlashGameServer(std::string policyDomain, std::string policyPorts,
                  const std::string& loopbackAddress = "127.0.0.1");
  ~FlashGameServer();
  FlashGameServer(const FlashGameServer&) = delete;
  FlashGameServer& operator=(const FlashGameServer&) = delete;

  int port() const { return port_; }
  // Sets the ports the policy admits from now on.
  void setPolicyPorts(const std::string& ports);
  // From now on: StalledPastTimeout never answers a policy request, Garbage answers it with bytes
  // that are no policy, ResetMidAnswer answers a ping with half a line and resets the connection.
  // The other faults have no meaning for a socket server and change nothing.
  void setFault(NetworkFault fault);
  // Every line received outside policy requests, in order.
  std::vector<std::string> lines() const;

 private:
  void serve();
  void talk(int connection);
  void answerPolicy(int connection, std::optional<NetworkFault> fault);

  int listener_ = -1;
  int port_ = 0;
  std::string policyDomain_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex lock_;
  std::string policyPorts_;
  std::optional<NetworkFault> fault_;
  std::vector<std::string> lines_;
  std::vector<std::thread> talks_;
  std::thread accepting_;
};

}  // namespace vintra
