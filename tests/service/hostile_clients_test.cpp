#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

#include "service/http/http_limits.h"
#include "service/running_service.h"
#include "service/tls_test_client.h"

namespace vintra::service::test {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kPagePath = "/clientui/hybrid/index.html";
// Long enough for any answer on a busy machine; far shorter than a slow client may hold on.
constexpr auto kPatience = 10s;

std::string HeadOf(std::string_view method, std::string_view path, std::string_view headers = "") {
  return std::string(method) + ' ' + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
         std::string(headers);
}

std::string ExtraHeaders(std::size_t count, std::size_t valueSize) {
  std::string headers;
  for (std::size_t index = 0; index < count; ++index) {
    headers += "X-Extra-" + std::to_string(index) + ": " + std::string(valueSize, 'v') + "\r\n";
  }
  return headers;
}

// The status of a plain request for a page, on a connection of its own.
int PageStatus(int port) {
  TlsTestClient client(port, kPatience);
  client.send(HeadOf("GET", kPagePath, "Connection: close\r\n\r\n"));
  return StatusOf(client.answerHead());
}

// Connects and sends a request head one header byte at a time, without ever ending it, until the
// service ends the connection (true) or the bound passes (false).
bool TrickleUntilCutOff(int port, std::atomic<int>& handshakes) {
  TlsTestClient client(port, 30s);
  if (!client.connected()) return false;
  ++handshakes;
  if (!client.send(HeadOf("GET", kPagePath, "X-Slow: "))) return true;
  for (const auto bound = std::chrono::steady_clock::now() + 30s;
       std::chrono::steady_clock::now() < bound;) {
    if (!client.send("s") || client.endedWithin(200ms)) return true;
  }
  return false;
}

class HostileClientsTest : public testing::Test {
 protected:
  QTemporaryDir data_;
};

TEST_F(HostileClientsTest, SlowClientsBeyondTheWorkersAreCutOffAndOthersAreAnswered) {
  ServiceOptions options = LoopbackOptions(data_.path());
  options.workers = 2;
  options.requestDeadline = 2s;
  RunningService service(options);
  const int port = PortOf(service.origin());

  constexpr int kSlowClients = 3;
  std::atomic<int> handshakes = 0;
  std::atomic<int> cutOff = 0;
  std::vector<std::jthread> slowClients;
  for (int index = 0; index < kSlowClients; ++index) {
    slowClients.emplace_back([&] {
      if (TrickleUntilCutOff(port, handshakes)) ++cutOff;
    });
  }
  // Once every worker holds a slow client, a plain request has to wait for one of them.
  for (const auto bound = std::chrono::steady_clock::now() + kPatience;
       handshakes < options.workers && std::chrono::steady_clock::now() < bound;) {
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_GE(handshakes, options.workers);

  EXPECT_EQ(PageStatus(port), 200);
  slowClients.clear();  // joins
  EXPECT_EQ(cutOff, kSlowClients);
}

TEST_F(HostileClientsTest, AnEndlessHeadIsCutOffAndTheServiceKeepsAnswering) {
  RunningService service(data_.path());
  const int port = PortOf(service.origin());
  TlsTestClient client(port, kPatience);
  ASSERT_TRUE(client.send(HeadOf("GET", kPagePath)));

  // Far more than any allowance, and little enough for a test should it all be taken in.
  constexpr std::size_t kBound = 16 * 1024 * 1024;
  const std::string line = ExtraHeaders(1, 1000);
  std::size_t sent = 0;
  while (sent < kBound && client.send(line)) sent += line.size();

  EXPECT_LT(sent, kBound);
  EXPECT_EQ(PageStatus(port), 200);
}

struct HeadCase {
  const char* name;
  std::string request;
  int status;
};

class HeadLimitsTest : public testing::TestWithParam<HeadCase> {
 protected:
  QTemporaryDir data_;
  RunningService service_{data_.path()};
};

TEST_P(HeadLimitsTest, HeadsOverTheLimitsAreRefusedAndTheirConnectionsClosed) {
  TlsTestClient client(PortOf(service_.origin()), kPatience);
  ASSERT_TRUE(client.send(GetParam().request));
  EXPECT_EQ(StatusOf(client.answerHead()), GetParam().status);
  if (GetParam().status == 431) {
    EXPECT_TRUE(client.endedWithin(kPatience));
  }
}

// Every header line stays under the library's own limit of 8 KiB.
constexpr std::size_t kLongValue = 7000;
const std::size_t kLongHeadersOverTheLimit = kLargestHeaderSection / kLongValue + 1;

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadLimitsTest,
    testing::Values(
        HeadCase{"TooManyHeaders",
                 HeadOf("GET", kPagePath, ExtraHeaders(kMostRequestHeaders + 1, 1) + "\r\n"), 431},
        HeadCase{
            "TooMuchHeaderText",
            HeadOf("GET", kPagePath, ExtraHeaders(kLongHeadersOverTheLimit, kLongValue) + "\r\n"),
            431},
        HeadCase{"ManyLongHeadersWithinTheLimits",
                 HeadOf("GET", kPagePath, ExtraHeaders(kMostRequestHeaders / 2, 500) + "\r\n"),
                 200},
        // A body is not part of the head, however large: this one reaches the handler.
        HeadCase{"LargeBody",
                 HeadOf("POST", "/api/setup", "Content-Length: 200000\r\n\r\n") +
                     std::string(200000, 'b'),
                 400}),
    [](const testing::TestParamInfo<HeadCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vintra::service::test
