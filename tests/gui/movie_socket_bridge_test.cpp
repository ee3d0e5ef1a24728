/*
 * Checks which WebSocket clients a bridge connects through to a game server, and how a client's
 * socket ends when that server fails. Ping plays the page: it opens a socket with a chosen origin,
 * sends one line and collects what returns in an Attempt. The tests build addresses from the
 * bridge's own declaration by adding a host and port. They then compare both ends: what the client
 * received and which lines the FlashGameServer saw.
 */
#include "gui/flash_player/movie_socket_bridge.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QWebSocket>

#include "support/flash_game_server.h"
#include "support/https_test_server.h"
#include "support/network_fault.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

const QString kPageOrigin = QStringLiteral("vintra-player://player");

struct Attempt {
  bool opened = false;
  bool closed = false;
  QByteArray received;
};

// Opens a WebSocket to the address as a page of the origin would, sends a ping once open, and
// waits for the answer or the end.
Attempt Ping(const QString& origin, const QString& address) {
  Attempt attempt;
  QWebSocket socket(origin);
  QObject::connect(&socket, &QWebSocket::connected, [&] {
    attempt.opened = true;
    socket.sendBinaryMessage("PING 7\n");
  });
  QObject::connect(&socket, &QWebSocket::binaryMessageReceived,
                   [&](const QByteArray& bytes) { attempt.received.append(bytes); });
  QObject::connect(&socket, &QWebSocket::disconnected, [&] { attempt.closed = true; });
  socket.open(QUrl(address));
  // A full line or a close ends the wait. After 15 s it ends anyway, and the caller gets whatever
  // had come by then.
  ProcessEventsUntil([&] { return attempt.closed || attempt.received.endsWith('\n'); },
                     std::chrono::seconds(15));
  return attempt;
}

TEST(MovieSocketBridgeTest, OnlyThePlayerPageReachesTheTargetsItWasMadeFor) {
  FlashGameServer game("127.0.0.1", "*");
  FlashGameServer other("127.0.0.1", "*");
  // The allowed range is a single port, from game.port() to game.port(), so other, on the same
  // host and with the same policy, is out of reach by its port alone.
  const MovieSocketBridge bridge(
      SocketTargets{QStringLiteral("127.0.0.1"), {{game.port(), game.port()}}, {}}, kPageOrigin, nullptr);
  const QString base = bridge.declaration().value(QStringLiteral("bridge")).toString();
  const QString gameAddress = base + QStringLiteral("127.0.0.1/%1").arg(game.port());
  ASSERT_TRUE(base.startsWith(QStringLiteral("ws://127.0.0.1:")));

  const Attempt relayed = Ping(kPageOrigin, gameAddress);
  EXPECT_EQ(relayed.received, "PONG 7\n");

  struct Refused {
    const char* why;
    QString origin;
    QString address;
  };
  const QString withoutSecret = base.left(base.lastIndexOf(QLatin1Char('/'), -2) + 1);
  QString wrongSecret = gameAddress;
  wrongSecret[withoutSecret.size()] = gameAddress.at(withoutSecret.size()) == u'0' ? u'1' : u'0';
  const Refused refused[] = {
      {"no secret", kPageOrigin, withoutSecret + QStringLiteral("127.0.0.1/%1").arg(game.port())},
      {"wrong secret", kPageOrigin, wrongSecret},
      {"another origin", QStringLiteral("https://127.0.0.1"), gameAddress},
      {"no origin", QString(), gameAddress},
      {"a port it was not made for", kPageOrigin, base + QStringLiteral("127.0.0.1/%1").arg(other.port())},
  };
  for (const Refused& attempt : refused) {
    const Attempt result = Ping(attempt.origin, attempt.address);
    EXPECT_TRUE(result.received.isEmpty()) << attempt.why;
    EXPECT_TRUE(result.closed) << attempt.why;
  }
  // Exactly one line, from the allowed attempt. A refused one that got through would have added a
  // second "PING 7".
  EXPECT_EQ(game.lines(), std::vector<std::string>{"PING 7"});
  EXPECT_TRUE(other.lines().empty());
}

TEST(MovieSocketBridgeTest, AServerWhosePolicyRefusesThePortIsNeverConnected) {
  FlashGameServer game("127.0.0.1", "1");
  // The bridge itself allows the whole range from 1024 up, so the refusal has to come from the
  // policy, which names port 1.
  const MovieSocketBridge bridge(
      SocketTargets{QStringLiteral("127.0.0.1"), {{1024, 65535}}, {}}, kPageOrigin, nullptr);
  const QString address = bridge.declaration().value(QStringLiteral("bridge")).toString() +
                          QStringLiteral("127.0.0.1/%1").arg(game.port());

  const Attempt refused = Ping(kPageOrigin, address);
  EXPECT_TRUE(refused.closed);
  EXPECT_TRUE(refused.received.isEmpty());
  EXPECT_TRUE(game.lines().empty());

  // Same bridge, same address: once the policy names the port the next socket gets through, so an
  // earlier refusal does not stick.
  game.setPolicyPorts(std::to_string(game.port()));
  EXPECT_EQ(Ping(kPageOrigin, address).received, "PONG 7\n");
}

// The movie's socket when its game server fails it: the movie's side ends soon, with no answer
// made up on the way, and the same bridge serves the next socket as before.
class MovieSocketFaultTest : public testing::TestWithParam<NetworkFault> {};

TEST_P(MovieSocketFaultTest, TheMoviesSocketEndsInTimeAndTheBridgeGoesOn) {
  FlashGameServer failing("127.0.0.1", "*");
  FlashGameServer healthy("127.0.0.1", "*");
  failing.setFault(GetParam());
  const MovieSocketBridge bridge(
      SocketTargets{QStringLiteral("127.0.0.1"), {{1024, 65535}}, {}}, kPageOrigin, nullptr);
  const auto address = [&](int port) {
    return bridge.declaration().value(QStringLiteral("bridge")).toString() +
           QStringLiteral("127.0.0.1/%1").arg(port);
  };
  // This fault needs a port where nothing listens, so the failing server is left aside for it.
  const int port = GetParam() == NetworkFault::Refused ? ClosedLoopbackPort() : failing.port();

  QElapsedTimer elapsed;
  elapsed.start();
  // Ping itself gives up only after 15 s, so the 6 s bound below measures how soon the bridge ends
  // the socket, not how long the wait may last.
  const Attempt failed = Ping(kPageOrigin, address(port));
  EXPECT_TRUE(failed.closed);
  // A policy that never comes counts as none after 3 s.
  EXPECT_LT(elapsed.elapsed(), 6000);
  // Here part of the answer may come through, but not its closing newline. With the other faults
  // nothing may arrive on either side.
  if (GetParam() == NetworkFault::ResetMidAnswer) {
    EXPECT_FALSE(failed.received.endsWith('\n')) << failed.received.toStdString();
  } else {
    EXPECT_TRUE(failed.received.isEmpty()) << failed.received.toStdString();
    EXPECT_TRUE(failing.lines().empty());
  }

  EXPECT_EQ(Ping(kPageOrigin, address(healthy.port())).received, "PONG 7\n");
}

INSTANTIATE_TEST_SUITE_P(Faults, MovieSocketFaultTest,
                         testing::Values(NetworkFault::Refused, NetworkFault::ResetMidAnswer,
                                         NetworkFault::StalledPastTimeout, NetworkFault::Garbage),
                         [](const testing::TestParamInfo<NetworkFault>& param) {
                           // The result becomes part of the test's name, so it has to be unique
                           // and made of letters, digits and underscores.
                           return NetworkFaultName(param.param);
                         });

}  // namespace
}  // namespace vintra
