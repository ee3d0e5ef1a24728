/*
 * Feeds lines straight to the game socket's session, without a socket, and checks the reply and
 * whether it asks for the connection to close. Keys come from a running sandbox and the sessions
 * use that service's store, so a key spent in one session is spent for the next. What a session
 * itself remembers, such as being logged in, lasts for one list of lines.
 */
#include "service/sandbox/game_socket_session.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <ostream>
#include <string>
#include <vector>

#include "service/running_service.h"
#include "service/sandbox_client.h"
#include "support/fake_os_services.h"

namespace vintra::service {

// For readable failures.
static void PrintTo(const GameSocketReply& reply, std::ostream* out) {
  *out << '"' << reply.line << '"' << (reply.close ? " and close" : "");
}

namespace test {
namespace {

// The protocol on its own, line by line, with game keys that the running sandbox handed out
// through its real /play-game exchange.
class GameSocketSessionTest : public testing::Test {
 protected:
  // The expected welcome lines spell out these user and server names, so a change here must be
  // made there too.
  GameSocketSessionTest() {
    service_.addSandboxAccount(QStringLiteral("player01"), QStringLiteral("pass"));
    service_.addSandboxAccount(QStringLiteral("player02"), QStringLiteral("pass"));
    service_.addServer(QStringLiteral("12"), QStringLiteral("Máy chủ 12 - Gà Con"));
    service_.addServer(QStringLiteral("14"), QStringLiteral("Fourteen"));
  }

  // Each call goes through the exchange again and brings a key of its own, even for the same user
  // and server.
  std::string keyFor(const char* user, const char* serverId) {
    return HandedOutGameKey(service_, QLatin1String(user), QStringLiteral("pass"),
                            QLatin1String(serverId))
        .toStdString();
  }
  // The session's answer to each line in turn.
  std::vector<GameSocketReply> answers(const std::vector<std::string>& lines) {
    // A new session for each list: it starts logged out, while the store keeps which keys have
    // been used.
    GameSocketSession session(service_.store());
    std::vector<GameSocketReply> replies;
    for (const std::string& line : lines) replies.push_back(session.answer(line));
    return replies;
  }

  ScopedOsServices os_;
  QTemporaryDir data_;
  RunningService service_{data_.path(), QString(), /*publisherSandbox=*/true};
};

// The second value says whether to close: a welcome keeps the connection open, and every refusal
// below ends it.
const GameSocketReply kWelcome{"WELCOME Chào player01, chào mừng đến Máy chủ 12 - Gà Con", false};
const GameSocketReply kInvalidKey{"REFUSED Khóa game không hợp lệ", true};
const GameSocketReply kUsedKey{"REFUSED Khóa game đã được dùng", true};
const GameSocketReply kInMaintenance{"REFUSED Máy chủ đang bảo trì", true};
const GameSocketReply kInvalidCommand{"REFUSED Lệnh không hợp lệ", true};
const GameSocketReply kNotLoggedIn{"REFUSED Chưa đăng nhập", true};

// Joins the words with exactly one space; the cases with two spaces or a trailing one are refused
// as invalid commands.
std::string Login(const std::string& serverId, const std::string& user, const std::string& key) {
  return "LOGIN " + serverId + ' ' + user + ' ' + key;
}

TEST_F(GameSocketSessionTest, ALoginTakesOnlyAnUnusedKeyOfThatServerAndUser) {
  const std::string key = keyFor("player01", "12");
  const std::string otherServersKey = keyFor("player01", "14");
  const std::string otherUsersKey = keyFor("player02", "12");
  const std::string usedKey = keyFor("player01", "12");
  // Spends the key on purpose, so that the case "a used key" below meets the refusal for it. The
  // test stops here if this login fails.
  ASSERT_EQ(answers({Login("12", "player01", usedKey)}), std::vector{kWelcome});
  const std::string keyForLater = keyFor("player01", "14");
  // The earlier key still logs in further down, so handing out a newer one for the same user and
  // server does not cancel it.
  const std::string secondKey = keyFor("player01", "12");

  // The cases run in order on one store. The first key is offered in many refused logins before "a
  // ping without its token" logs in with it, which shows that none of those refusals used it up;
  // moving that case forward would turn later answers into the one for a used key.
  const struct {
    const char* label;
    std::vector<std::string> lines;
    std::vector<GameSocketReply> replies;
  } cases[] = {
      {"an unknown key", {Login("12", "player01", std::string(32, '0'))}, {kInvalidKey}},
      {"another server's key", {Login("12", "player01", otherServersKey)}, {kInvalidKey}},
      {"another user's key", {Login("12", "player01", otherUsersKey)}, {kInvalidKey}},
      {"the key for another user", {Login("12", "player02", key)}, {kInvalidKey}},
      {"an unknown server", {Login("99", "player01", key)}, {kInvalidKey}},
      {"a used key", {Login("12", "player01", usedKey)}, {kUsedKey}},
      {"a ping before the login", {"PING 1"}, {kNotLoggedIn}},
      {"a key word too few", {"LOGIN 12 player01"}, {kInvalidCommand}},
      {"a word too many", {Login("12", "player01", key) + " x"}, {kInvalidCommand}},
      {"two spaces", {"LOGIN 12  player01 " + key}, {kInvalidCommand}},
      {"a space at the end", {Login("12", "player01", key) + " "}, {kInvalidCommand}},
      {"a lower-case command", {"login 12 player01 " + key}, {kInvalidCommand}},
      {"a tab for a space", {"LOGIN\t12 player01 " + key}, {kInvalidCommand}},
      {"bytes that are not UTF-8", {"PING \xff\xfe"}, {kInvalidCommand}},
      {"an empty line", {""}, {kInvalidCommand}},
      {"an unknown command", {"HELLO"}, {kInvalidCommand}},
      {"a ping without its token",
       {Login("12", "player01", key), "PING"},
       {kWelcome, kInvalidCommand}},
      {"a second login",
       {Login("12", "player01", secondKey), Login("14", "player01", keyForLater)},
       {kWelcome, kInvalidCommand}},
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(example.label);
    EXPECT_EQ(answers(example.lines), example.replies);
  }
  // The refused second login left its key unused.
  const GameSocketReply welcomeTo14{"WELCOME Chào player01, chào mừng đến Fourteen", false};
  // Runs in a new session, so only the state of the key in the store can decide the answer.
  EXPECT_EQ(answers({Login("14", "player01", keyForLater)}), std::vector{welcomeTo14});
}

TEST_F(GameSocketSessionTest, AUserNameInAnyCaseLogsInAndPingsAreAnswered) {
  const std::string key = keyFor("player01", "12");
  // The welcome greets the name as the account spells it, not as the client typed it, and a PONG
  // repeats the token unchanged, letters beyond ASCII included.
  EXPECT_EQ(answers({Login("12", "PLAYER01", key), "PING 1", "PING Gà-7"}),
            (std::vector<GameSocketReply>{kWelcome, {"PONG 1", false}, {"PONG Gà-7", false}}));
}

TEST_F(GameSocketSessionTest, AServerInMaintenanceRefusesAndLeavesTheKeyUnused) {
  const std::string key = keyFor("player01", "12");
  service_.store().setServerMaintenance(QStringLiteral("12"), true);
  // Refused for maintenance although the key is good; the same key is offered again below, which
  // works only if this attempt did not mark it as used.
  EXPECT_EQ(answers({Login("12", "player01", key)}), std::vector{kInMaintenance});

  service_.store().setServerMaintenance(QStringLiteral("12"), false);
  EXPECT_EQ(answers({Login("12", "player01", key)}), std::vector{kWelcome});
}

TEST_F(GameSocketSessionTest, AServerNameStaysOnOneLine) {
  // Adding server 12 again replaces the name the fixture gave it. CR, LF and U+0001 each become
  // one space, so the name gives two spaces in the middle and one at the end; a raw line feed
  // would split the reply into two lines.
  service_.addServer(QStringLiteral("12"), QStringLiteral("Two\r\nLINES\x01"));
  EXPECT_EQ(
      answers({Login("12", "player01", keyFor("player01", "12"))}),
      std::vector<GameSocketReply>({{"WELCOME Chào player01, chào mừng đến Two  LINES ", false}}));
}

TEST(SocketPolicyAnswerTest, AdmitsTheHostToThePortAndEndsWithANul) {
  // The NUL is appended as a character, since adding the literal "\0" would append nothing. The
  // port stands in the answer as given, here 4567.
  EXPECT_EQ(SocketPolicyAnswer(QStringLiteral("127.0.0.1"), 4567),
            std::string(R"(<?xml version="1.0"?><cross-domain-policy>)"
                        R"(<allow-access-from domain="127.0.0.1" to-ports="4567"/>)"
                        R"(</cross-domain-policy>)") +
                '\0');
}

}  // namespace
}  // namespace test
}  // namespace vintra::service
