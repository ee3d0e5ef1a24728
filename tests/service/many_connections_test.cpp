#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <iostream>
#include <memory>
#include <vector>

#include "service/connection_load.h"
#include "service/running_service.h"
#include "service/tls_test_client.h"

namespace vintra::service::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 10s;
constexpr int kHeldConnections = 1000;
constexpr int kNormalRequests = 200;
// Far under the service's cap per address, so that every held connection is taken.
constexpr int kConnectionsPerSource = 25;
// Generous for a loaded machine; the goal is far lower (see the report the test prints).
constexpr auto kSlowestNormalAnswer = 1s;
// Both ends of a thousand connections are in this process: TLS state and buffers of some tens of
// KiB each. Anything held per connection beyond that (a request or answer in memory) would show.
constexpr std::size_t kMostMemoryGrowth = 256 * 1024 * 1024;

// The connections a thousand slow or idle clients hold: a quarter connect and send nothing, a
// quarter stop in the middle of the TLS greeting's answer, a quarter finish the handshake and go
// quiet, a quarter begin a request head and never end it.
struct HeldConnections {
  std::vector<OwnedSocket> silent;
  std::vector<std::unique_ptr<TlsTestClient>> tls;
};

HeldConnections Hold(int port) {
  HeldConnections held;
  for (int index = 0; index < kHeldConnections; ++index) {
    const std::string source = SpreadSource(index, kConnectionsPerSource);
    if (index % 2 == 0) {
      held.silent.emplace_back(ConnectedLoopbackSocket(port, source.c_str()));
      continue;
    }
    auto client = std::make_unique<TlsTestClient>(port, kPatience, source.c_str());
    if (index % 4 == 3) client->send("GET /clientui/hybrid/index.html HTTP/1.1\r\nX-Slow: s");
    held.tls.push_back(std::move(client));
  }
  return held;
}

int StillOpen(const HeldConnections& held) {
  int open = 0;
  for (const OwnedSocket& socket : held.silent) open += socket.valid() && !socket.closedByPeer();
  for (const auto& client : held.tls) open += !client->closedByPeer();
  return open;
}

TEST(ManyConnectionsTest, AThousandSlowOrIdleConnectionsLeaveNormalRequestsQuickAndMemoryFlat) {
  RaiseOpenFileLimit();
  QTemporaryDir data;
  ServiceOptions options = LoopbackOptions(data.path());
  // Every held connection stays open for as long as the test measures.
  options.idleTimeout = 120s;
  options.requestDeadline = 120s;
  RunningService service(options);
  const int port = PortOf(service.origin());
  ASSERT_TRUE(TimedPageRequest(port));
  const std::size_t memoryBefore = ResidentBytes();

  const HeldConnections held = Hold(port);
  std::vector<std::chrono::microseconds> times;
  for (int request = 0; request < kNormalRequests; ++request) {
    const std::optional<std::chrono::microseconds> time = TimedPageRequest(port);
    ASSERT_TRUE(time) << "request " << request;
    times.push_back(*time);
  }
  const std::size_t memoryAfter = ResidentBytes();

  EXPECT_EQ(StillOpen(held), kHeldConnections);
  const auto p99 = Quantile(times, 0.99);
  EXPECT_LT(p99, kSlowestNormalAnswer);
  if (ResidentMemoryIsMeaningful()) {
    EXPECT_LT(memoryAfter - std::min(memoryAfter, memoryBefore), kMostMemoryGrowth);
  }
  std::cout << "with " << kHeldConnections << " slow or idle connections: normal request p50 "
            << Quantile(times, 0.5).count() / 1000.0 << " ms, p99 " << p99.count() / 1000.0
            << " ms; memory " << memoryBefore / 1024 / 1024 << " -> " << memoryAfter / 1024 / 1024
            << " MiB" << std::endl;
}

TEST(ManyConnectionsTest, IdleConnectionsAreClosedSoon) {
  QTemporaryDir data;
  ServiceOptions options = LoopbackOptions(data.path());
  options.idleTimeout = 1s;
  RunningService service(options);
  const int port = PortOf(service.origin());

  OwnedSocket silent(ConnectedLoopbackSocket(port, "127.0.0.1"));
  TlsTestClient quiet(port, kPatience);
  TlsTestClient keptAlive(port, kPatience);
  ASSERT_TRUE(quiet.connected());
  keptAlive.send("GET /clientui/hybrid/index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  ASSERT_EQ(StatusOf(keptAlive.answerHead()), 200);

  EXPECT_TRUE(quiet.endedWithin(kPatience));
  EXPECT_TRUE(keptAlive.endedWithin(kPatience));
  EXPECT_TRUE(silent.closedByPeer());
}

TEST(ManyConnectionsTest, ConnectionsBeyondTheCapOfAnAddressAreClosedAndOthersServed) {
  QTemporaryDir data;
  ServiceOptions options = LoopbackOptions(data.path());
  options.connectionsPerAddress = 4;
  RunningService service(options);
  const int port = PortOf(service.origin());

  std::vector<std::unique_ptr<TlsTestClient>> held;
  for (int index = 0; index < options.connectionsPerAddress; ++index) {
    held.push_back(std::make_unique<TlsTestClient>(port, kPatience, "127.0.0.3"));
    ASSERT_TRUE(held.back()->connected());
  }
  EXPECT_FALSE(TlsTestClient(port, kPatience, "127.0.0.3").connected());
  EXPECT_TRUE(TimedPageRequest(port)) << "another address is served";

  // A connection that ends makes room for the next one.
  held.pop_back();
  bool admitted = false;
  for (const auto bound = std::chrono::steady_clock::now() + kPatience;
       !admitted && std::chrono::steady_clock::now() < bound;) {
    admitted = TlsTestClient(port, kPatience, "127.0.0.3").connected();
  }
  EXPECT_TRUE(admitted);
}

}  // namespace
}  // namespace vintra::service::test
