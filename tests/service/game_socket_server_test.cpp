/*
 * Exercises the game socket over real loopback connections: idle time, connection limit, stopping
 * and a port already in use. The fixture binds and starts a server with the limits a test picks,
 * and line clients then talk to the port it got. No test logs in, so a complete PING draws the
 * refusal for that, which serves as proof that a connection is still being served.
 */
#include "service/sandbox/game_socket_server.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <thread>

#include "base/error.h"
#include "service/line_test_client.h"
#include "service/storage/sqlite_store.h"

namespace vintra::service::test {
namespace {

using namespace std::chrono_literals;

// Compared with all that arrives until the connection ends, so a match also shows that the server
// closed after refusing.
constexpr char kNotLoggedIn[] = "REFUSED Chưa đăng nhập\n";

// A game socket with small limits on 127.0.0.1, serving from the start.
class GameSocketServerTest : public testing::Test {
 protected:
  void start(GameSocketLimits limits) {
    server_ = std::make_unique<GameSocketServer>(store_, limits);
    // Port 0 lets the system choose a free port, which port() gives afterwards; binding therefore
    // comes before clients connect.
    server_->bind(QStringLiteral("127.0.0.1"), 0, QStringLiteral("127.0.0.1"));
    server_->start();
  }
  int port() const { return server_->port(); }

  QTemporaryDir data_;
  SqliteStore store_{data_.filePath(QStringLiteral("service.sqlite3"))};
  // Declared after the store it is given, so the server is destroyed first.
  std::unique_ptr<GameSocketServer> server_;
};

TEST_F(GameSocketServerTest, ASilentClientIsClosedAfterTheIdleTime) {
  start({.mostConnections = 4, .idleTimeout = 300ms});
  LineTestClient silent(port());
  LineTestClient talking(port());
  const auto began = std::chrono::steady_clock::now();
  // Each piece of a line, even without its end, counts as something sent.
  for (int piece = 0; piece < 4; ++piece) {
    // Four gaps of 100 ms exceed the 300 ms limit together, but none does alone, so only a timer
    // restarted by each piece keeps this client.
    std::this_thread::sleep_for(100ms);
    talking.send(std::string(1, "PING"[piece]));
  }
  EXPECT_EQ(silent.readToEnd(), "");
  EXPECT_GE(std::chrono::steady_clock::now() - began, 300ms);
  // Completes "PING 1" from the pieces sent before, so the answer also shows that none of them was
  // lost.
  talking.send(" 1\n");
  EXPECT_EQ(talking.readToEnd(), kNotLoggedIn) << "still served after 400 ms";
}

TEST_F(GameSocketServerTest, AConnectionOverTheLimitIsClosedAtOnce) {
  // The idle time is far longer than the test needs, so a quick close comes from the limit of two.
  start({.mostConnections = 2, .idleTimeout = 10s});
  // Held by pointer so that the test can close this connection midway.
  auto first = std::make_unique<LineTestClient>(port());
  LineTestClient second(port());
  LineTestClient third(port());
  EXPECT_EQ(third.readToEnd(), "");

  // Once one of the two goes, there is room again.
  first.reset();
  LineTestClient fourth(port());
  fourth.send("PING 1\n");
  EXPECT_EQ(fourth.readToEnd(), kNotLoggedIn);
  second.send("PING 1\n");
  EXPECT_EQ(second.readToEnd(), kNotLoggedIn);
}

TEST_F(GameSocketServerTest, StoppingClosesEveryConnection) {
  start({.mostConnections = 4, .idleTimeout = 10s});
  LineTestClient client(port());
  // An unfinished line gets no answer, so the end seen below comes from stopping.
  client.send("PI");
  server_->stop();
  EXPECT_EQ(client.readToEnd(), "");
  EXPECT_FALSE(LineTestClient(port()).connected()) << "nothing listens any more";
}

TEST_F(GameSocketServerTest, APortInUseIsAListenError) {
  start({});
  GameSocketServer second(store_);
  try {
    second.bind(QStringLiteral("127.0.0.1"), port(), QStringLiteral("127.0.0.1"));
    // Reached only if binding did not throw; without it the test would pass silently.
    FAIL() << "bound";
  } catch (const Error& error) {
    EXPECT_EQ(error.typeName(), "ListenError");
  }
}

}  // namespace
}  // namespace vintra::service::test
