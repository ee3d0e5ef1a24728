/*
 * Turns a network fault into an HTTP handler that shows it. The handler holds the fault and the
 * stall state by value, so it can outlive the FaultyAnswers that made it, whose destructor wakes
 * the handlers still stalled.
 */
#include "support/network_fault.h"


#include "net/read_timeout.h"

namespace vintra {

namespace {

using namespace std::string_literals;

constexpr std::chrono::milliseconds kShortestWaitableTimeout{2000};

// Lives as long as the program because the content provider reads it after the handler has
// returned.
const std::string kBody(64 * 1024, 'x');

}  // namespace

std::string NetworkFaultName(NetworkFault fault) {
  switch (fault) {
    case NetworkFault::Refused:
      return "Refused";
    case NetworkFault::ResetMidAnswer:
      return "ResetMidAnswer";
    case NetworkFault::StalledPastTimeout:
      return "StalledPastTimeout";
    case NetworkFault::ServerError:
      return "ServerError";
    case NetworkFault::Garbage:
      return "Garbage";
  }
  return "Unknown";
}

// The limit is included: 2000 ms counts as short, 2001 ms does not.
bool ReadTimeoutIsShort() { return ConfiguredReadTimeout() <= kShortestWaitableTimeout; }

FaultyAnswers::FaultyAnswers(NetworkFault fault) : fault_(fault) {}

FaultyAnswers::~FaultyAnswers() {
  const std::lock_guard guard(stall_->lock);
  // Set under the lock, so a handler between its check and its wait cannot miss the wake-up; one
  // that comes later does not wait at all.
  stall_->over = true;
  stall_->released.notify_all();
}

HttpsTestServer::Handler FaultyAnswers::handler() const {
  return [fault = fault_, stall = stall_](const httplib::Request&, httplib::Response& response) {
    switch (fault) {
      case NetworkFault::Refused:
        break;
      case NetworkFault::ResetMidAnswer:
        // Promises 65536 bytes but delivers 32768.
        response.set_content_provider(kBody.size(), "application/json",
                                      [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                        sink.write(kBody.data(), kBody.size() / 2);
                                        return false;  // the connection drops mid-body
                                      });
        break;
      case NetworkFault::StalledPastTimeout: {
        std::unique_lock guard(stall->lock);
        stall->released.wait(guard, [&] { return stall->over; });
        break;
      }
      case NetworkFault::ServerError:
        response.status = 503;
        response.set_content("<html><body>503 Service Unavailable</body></html>", "text/html");
        break;
      case NetworkFault::Garbage:
        // The s suffix keeps the bytes behind the NUL, where a plain C string would end.
        response.set_content("\x89\x01\xff garbage \x00\x1f{["s, "application/json");
        break;
    }
  };
}

}  // namespace vintra
