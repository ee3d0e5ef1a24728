/*
 * Checks the two steps around a game-key request that need no network: building its address and
 * turning the JSON answer into a GameKeyOutcome. The answer is judged by ret, and a key is taken
 * from url only when ret is 1. An answer that lacks a member it needs raises JsonLookupError
 * instead of giving an outcome.
 */
#include "login/game_key.h"

#include <gtest/gtest.h>

#include <optional>

#include "base/error.h"

namespace vintra {
namespace {

// Letters, digits and - _ . ~ pass unchanged, and other characters are encoded by their UTF-8
// bytes, so à gives %C3%A0. Thus "1&mode=x" stays one value, and mode=keep remains the address's
// sole mode.
TEST(GameKeyAddressTest, PercentEncodesTheServerId) {
  const std::pair<QString, const char*> cases[] = {
      {"12", "https://id.example:9/play-game?_svid=12&mode=keep&checkAgree=True"},
      {"s-1_a.b~", "https://id.example:9/play-game?_svid=s-1_a.b~&mode=keep&checkAgree=True"},
      {"1&mode=x", "https://id.example:9/play-game?_svid=1%26mode%3Dx&mode=keep&checkAgree=True"},
      {"a b#c/d", "https://id.example:9/play-game?_svid=a%20b%23c%2Fd&mode=keep&checkAgree=True"},
      {"Gà", "https://id.example:9/play-game?_svid=G%C3%A0&mode=keep&checkAgree=True"},
  };
  for (const auto& [server, address] : cases) {
    EXPECT_EQ(GameKeyAddress("id.example:9", server), QString::fromLatin1(address))
        << server.toStdString();
  }
}

struct AnswerCase {
  const char* body;
  GameKeyOutcome outcome;
};

// A ret sent as the text "1" counts as 1. A url without a key is still a success, with an empty
// key, while ret 2 leaves the key empty although its url carries one.
TEST(GameKeyOutcomeTest, DecidesByRet) {
  const AnswerCase cases[] = {
      {R"({"ret":1,"url":"https://id.example/game/12/play?a=b&key=K-1&c=d"})",
       {TZingAPIResult::Success, "K-1"}},
      {R"({"ret":1,"url":"https://id.example/game/12/play?a=b"})", {TZingAPIResult::Success, ""}},
      {R"({"ret":"1","url":"https://id.example/p?key=Z"})", {TZingAPIResult::Success, "Z"}},
      {R"({"ret":-3,"msg":"login"})", {TZingAPIResult::WrongLogin, ""}},
      {R"({"ret":9})", {TZingAPIResult::Maintainance, ""}},
      {R"({"ret":0})", {TZingAPIResult::Unknown, ""}},
      {R"({"ret":2,"url":"https://id.example/p?key=Z"})", {TZingAPIResult::Unknown, ""}},
  };
  for (const AnswerCase& c : cases) {
    EXPECT_EQ(GameKeyOutcomeFromAnswer(ParseJson(c.body)), c.outcome) << c.body;
  }
}

TEST(GameKeyOutcomeTest, AnswerWithoutWhatThePagePromisesRaisesTheLookupError) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({})", "Value 'ret' not found"},
      {R"([1])", "Value 'ret' not found"},
      {R"({"ret":"one"})", "Conversion from string to integer is not supported"},
      {R"({"ret":1.5})", "Conversion from number to integer is not supported"},
      {R"({"ret":1})", "Value 'url' not found"},
      {R"({"ret":1,"url":["x"]})", "Conversion from array to text is not supported"},
  };
  for (const auto& [body, message] : cases) {
    try {
      GameKeyOutcomeFromAnswer(ParseJson(body));
      // Reached when nothing was thrown. It records the failure without leaving the loop, so the
      // remaining bodies are still tried.
      ADD_FAILURE() << body << " raised nothing";
    } catch (const JsonLookupError& error) {
      EXPECT_EQ(error.message(), QString::fromLatin1(message)) << body;
    }
  }
}

}  // namespace
}  // namespace vintra
