/*
 * Speaks the game socket's line protocol over real TCP connections. Each test takes the port from
 * the running service, and the ones that log in first obtain a key through the HTTP login and
 * /play-game exchange, then send it in a LOGIN line. The tests cover the policy answer, a key's
 * single use, refusals and the limit on line length. Wherever the server should hang up, the test
 * reads to the end of the stream, so the close is checked along with the text.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <optional>
#include <string>

#include "service/line_test_client.h"
#include "service/running_service.h"
#include "service/sandbox/game_socket_input.h"
#include "service/sandbox_client.h"
#include "support/fake_os_services.h"

namespace vintra::service::test {
namespace {

// The sandbox's game socket over real connections, with keys from the real /play-game exchange.
class SandboxGameSocketTest : public testing::Test {
 protected:
  SandboxGameSocketTest() {
    service_.addSandboxAccount(QStringLiteral("player01"), QStringLiteral("pass"));
    service_.addServer(QStringLiteral("12"), QStringLiteral("Máy chủ 12 - Gà Con"));
  }

  // Each call goes through the whole exchange again and gives a key not yet used on the socket. A
  // test that needs two logins must call it twice.
  std::string newKey() {
    return HandedOutGameKey(service_, QStringLiteral("player01"), QStringLiteral("pass"),
                            QStringLiteral("12"))
        .toStdString();
  }
  int port() const { return service_.sandboxGameSocketPort(); }

  ScopedOsServices os_;
  QTemporaryDir data_;
  RunningService service_{data_.path(), QString(), /*publisherSandbox=*/true};
};

// The player and server names must match those the fixture's constructor adds, as the tests
// compare the whole line.
constexpr char kWelcome[] = "WELCOME Chào player01, chào mừng đến Máy chủ 12 - Gà Con";

// The socket element of the server's config.xml: host and port, empty when there is none.
std::pair<QString, int> ConfigSocket(const std::string& config) {
  // The first socket element ends the search, so later ones are not looked at and the rest of the
  // document is not checked for errors.
  QXmlStreamReader reader(QByteArray::fromStdString(config));
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement &&
        reader.name() == QLatin1String("socket")) {
      return {reader.attributes().value(QLatin1String("host")).toString(),
              reader.attributes().value(QLatin1String("port")).toInt()};
    }
  }
  // This gives an empty host and port 0, which the caller's checks on host and port turn into a
  // failure.
  return {};
}

TEST_F(SandboxGameSocketTest, TheConfigNamesTheSocketAndItAnswersThePolicyRequest) {
  const httplib::Result config = UnfollowedGet(service_.sandboxIdHost(), "/game/12/config.xml");
  ASSERT_TRUE(config);
  const auto [host, socketPort] = ConfigSocket(config->body);
  EXPECT_EQ(host, QStringLiteral("127.0.0.1")) << config->body;
  ASSERT_EQ(socketPort, port()) << config->body;
  ASSERT_NE(socketPort, 0);

  // The request may come in pieces; the answer is the whole policy and its NUL, then the close.
  LineTestClient client(socketPort);
  ASSERT_TRUE(client.connected());
  client.send("<policy-file-");
  // The first piece is 13 characters long, so substr(13) sends exactly the rest. Building a
  // std::string from the view keeps its full length, including a NUL if it holds one.
  client.send(std::string(kPolicyFileRequest.substr(13)));
  const std::string expected = R"(<?xml version="1.0"?><cross-domain-policy>)"
                               R"(<allow-access-from domain="127.0.0.1" to-ports=")" +
                               std::to_string(socketPort) + R"("/></cross-domain-policy>)";
  // Appending the character '\0' adds one byte, while the literal "\0" would add nothing and lose
  // the check on the terminator.
  EXPECT_EQ(client.readToEnd(), expected + '\0');
}

TEST_F(SandboxGameSocketTest, AKeyFromThePlayGameExchangeLogsInOnceAndPingsAreAnswered) {
  // The inner scope closes the first connection before the second one tries the key, so the
  // refusal is about a used key and not about a player still connected.
  const std::string key = newKey();
  {
    LineTestClient client(port());
    client.send("LOGIN 12 player01 " + key + "\r\n");
    EXPECT_EQ(client.readLine(), kWelcome);
    // Two lines in one send, one ending in LF and one in CRLF, must be split and answered in
    // order, with no CR left in the token.
    client.send("PING 1\nPING 2\r\n");
    EXPECT_EQ(client.readLine(), "PONG 1");
    EXPECT_EQ(client.readLine(), "PONG 2");
    client.send("PING 3\n");
    EXPECT_EQ(client.readLine(), "PONG 3");
  }
  // A second connection with the same key is refused and closed.
  LineTestClient again(port());
  again.send("LOGIN 12 player01 " + key + "\n");
  EXPECT_EQ(again.readToEnd(), "REFUSED Khóa game đã được dùng\n");
  // The page the key opens still opens.
  EXPECT_EQ(UnfollowedGet(service_.sandboxIdHost(), "/game/12/play?key=" + key)->status, 200);
}

TEST_F(SandboxGameSocketTest, ARefusalEndsTheConnection) {
  // The three lines are a wrong key, a command before any login and an unknown command.
  for (const char* line : {"LOGIN 12 player01 wrong\n", "PING 1\n", "HELLO\n"}) {
    SCOPED_TRACE(line);
    LineTestClient client(port());
    client.send(line);
    const std::optional<std::string> answer = client.readToEnd();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->starts_with("REFUSED ")) << *answer;
  }
}

TEST_F(SandboxGameSocketTest, ALineOverTheLongestLengthClosesTheConnectionUnanswered) {
  LineTestClient client(port());
  client.send("LOGIN 12 player01 " + newKey() + "\n");
  ASSERT_EQ(client.readLine(), kWelcome);
  // The limit counts the command but not the line ending: "PING " takes 5 characters and the token
  // fills the rest, so this line is exactly kLongestGameSocketLine long and is still answered
  // despite its CRLF.
  const std::string longestToken(kLongestGameSocketLine - std::string("PING ").size(), '7');
  client.send("PING " + longestToken + "\r\n");
  EXPECT_EQ(client.readLine(), "PONG " + longestToken);

  // One more digit puts the line one character over. The login and the ping before it succeeded,
  // so only the length can explain the close.
  client.send("PING " + longestToken + "7\n");
  EXPECT_EQ(client.readToEnd(), "");
}

}  // namespace
}  // namespace vintra::service::test
