#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "support/https_test_server.h"

namespace vintra {

// What a player's network, or a server having a bad day, can do to a request.
enum class NetworkFault {
  Refused,             // nothing listens on the port
  ResetMidAnswer,      // the connection drops halfway through the answer's body
  StalledPastTimeout,  // the server holds its answer longer than the client's read time-out
  ServerError,         // 503 with a proxy's error page
  Garbage,             // 200 with bytes that are no answer of any kind
};

inline constexpr NetworkFault kEveryNetworkFault[] = {
    NetworkFault::Refused, NetworkFault::ResetMidAnswer, NetworkFault::StalledPastTimeout,
    NetworkFault::ServerError, NetworkFault::Garbage};

// The fault's name, for test names.
std::string NetworkFaultName(NetworkFault fault);

// Answers that have the fault; for Refused, the test points the client at a closed port instead.
// A stalled answer never comes: it is held until this object goes (declare it after the server,
// so that it goes first and the server's threads are free to stop).
class FaultyAnswers {
 public:
  explicit FaultyAnswers(NetworkFault fault);
  ~FaultyAnswers();
  FaultyAnswers(const FaultyAnswers&) = delete;
  FaultyAnswers& operator=(const FaultyAnswers&) = delete;

  HttpsTestServer::Handler handler() const;

 private:
  struct Stall {
    std::mutex lock;
    std::condition_variable released;
    bool over = false;
  };
  NetworkFault fault_;
  std::shared_ptr<Stall> stall_ = std::make_shared<Stall>();
};

// Whether the read time-out is short enough for a test to wait it out. The tests of faults run
// with a short one (CTest sets it); started by hand without it, their stalls are skipped.
bool ReadTimeoutIsShort();

}  // namespace vintra
