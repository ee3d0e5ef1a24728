/*
 * Opens eight connections that ask for a 32 MiB file and then hardly read, against a service with
 * a single worker. While they hang, ordinary page requests must still be answered quickly and the
 * memory in use must stay far below eight whole answers; afterwards each reader must be cut off
 * before it has the full file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <thread>
#include <vector>

#include "service/connection_load.h"
#include "service/running_service.h"
#include "service/tls_test_client.h"

namespace vintra::service::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 10s;
constexpr qsizetype kLargeAnswer = 32 * 1024 * 1024;
constexpr int kSlowReaders = 8;
constexpr int kReaderReceiveBuffer = 32 * 1024;
// Eight answers of 32 MiB held in memory would be 256 MiB or more.
constexpr std::size_t kMostMemoryGrowth = 64 * 1024 * 1024;

TEST(SlowReaderTest, SlowReadersOfALargeAnswerHoldNoWorkerNorMemoryAndAreCutAtTheAnswerDeadline) {
  QTemporaryDir data;
  QTemporaryDir resources;
  {
    QFile large(QDir(resources.path()).filePath(QStringLiteral("large.bin")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    large.write(QByteArray(kLargeAnswer, 'L'));
  }
  ServiceOptions options = LoopbackOptions(data.path(), resources.path());
  options.workers = 1;  // a reader that held it would hold up everyone else
  options.answerDeadline = 2s;
  RunningService service(options);
  const int port = PortOf(service.origin());
  // Shows that the service answers, and keeps what a first request allocates out of the growth
  // measured later.
  ASSERT_TRUE(TimedPageRequest(port));
  const std::size_t memoryBefore = ResidentBytes();

  const auto started = std::chrono::steady_clock::now();
  std::vector<std::unique_ptr<TlsTestClient>> readers;
  for (int index = 0; index < kSlowReaders; ++index) {
    readers.push_back(
        std::make_unique<TlsTestClient>(port, kPatience, "127.0.0.1", kReaderReceiveBuffer));
    readers.back()->send("GET /resources/large.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_EQ(StatusOf(readers.back()->answerHead()), 200);
  }
  for (int request = 0; request < 20; ++request) {
    const std::optional<std::chrono::microseconds> time = TimedPageRequest(port);
    ASSERT_TRUE(time);
    EXPECT_LT(*time, 1s);
  }
  const std::size_t memoryDuring = ResidentBytes();
  if (ResidentMemoryIsMeaningful()) {
    // The min keeps the unsigned difference from wrapping: if memory fell from 100 to 90 MiB, this
    // is 90 - 90 = 0.
    EXPECT_LT(memoryDuring - std::min(memoryDuring, memoryBefore), kMostMemoryGrowth);
  }

  // Each reads a piece now and then, far too slowly to get the whole answer in time.
  std::vector<bool> ended(kSlowReaders, false);
  // The 30 seconds only stop the loop. At most 16 KiB every 50 ms means 2048 rounds, over 100
  // seconds, for the whole file, so no reader can finish within them.
  for (const auto bound = started + 30s; std::chrono::steady_clock::now() < bound;) {
    for (int index = 0; index < kSlowReaders; ++index) {
      // The short circuit leaves a reader alone once it has ended.
      ended[index] = ended[index] || !readers[index]->readSome();
    }
    if (std::find(ended.begin(), ended.end(), false) == ended.end()) break;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, 15s);
  for (int index = 0; index < kSlowReaders; ++index) {
    EXPECT_TRUE(ended[index]) << "reader " << index;
    // The received bytes include the head, so a complete answer would exceed this size.
    EXPECT_LT(readers[index]->received().size(), static_cast<std::size_t>(kLargeAnswer));
  }
}

}  // namespace
}  // namespace vintra::service::test
