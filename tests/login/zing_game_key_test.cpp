/*
 * Runs TZingManager::GetGameKey against the local ID server and checks both the request that
 * arrived there and the outcome that came back. Where an answer is needed, a test sets it through
 * hosts_ before the call and reads the recorded requests afterwards. The request leaves the global
 * login values alone. The last two tests cover ParseResult, which tells success from failure and
 * shows a result's message, also when called from a pool thread.
 */
#include <gtest/gtest.h>

#include <QThreadPool>

#include "base/error.h"
#include "base/process_settings.h"
#include "base/threads.h"
#include "login/login_fixture.h"
#include "login/zing_manager.h"
#include "support/https_test_server.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

class ZingGameKeyTest : public LoginFixture {
 protected:
  static GameKeyOutcome getGameKey(const QString& server) {
    // Among them the prefixed kind that a browser holds only from an https page.
    return TZingManager::GetGameKey(server, {"zsid=s1", "__Host-sso=h1", "__Secure-sso=s1"});
  }
};

TEST_F(ZingGameKeyTest, AsksThePlainServerGamePageWithTheLoginCookies) {
  hosts_.answerGameKey(R"({"ret":1,"url":"https://id.example/game/12/play?a=b&key=K-12&c=d"})");
  EXPECT_EQ(getGameKey("12"), (GameKeyOutcome{TZingAPIResult::Success, "K-12"}));
  // LoginFixture put in this value and the server ID below, so finding them unchanged shows that
  // the request wrote to neither.
  EXPECT_EQ(ZingGameKey, "old-key") << "the caller applies the key";
  EXPECT_EQ(ZingServerId, "7") << "the caller sets the server id, not the request";

  const std::vector<RecordedRequest> requests = hosts_.id.requests();
  // A fatal check, because front() on an empty vector is undefined.
  ASSERT_EQ(requests.size(), 1u);
  const RecordedRequest& request = requests.front();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.target, "/play-game?_svid=12&mode=keep&checkAgree=True");
  // Origin and Referer name http although the request itself travels over HTTPS, so the scheme is
  // part of what is pinned.
  const std::string plainOrigin = "http://" + hosts_.config.idHost.toStdString();
  EXPECT_EQ(request.headers.find("Origin")->second, plainOrigin);
  EXPECT_EQ(request.headers.find("Referer")->second, plainOrigin + "/server-game");
  EXPECT_EQ(request.headers.find("X-Requested-With")->second, "XMLHttpRequest");
  EXPECT_EQ(request.headers.find("Accept")->second, "*/*");
  // The client must offer no compression of the answer.
  EXPECT_EQ(request.headers.count("Accept-Encoding"), 0u);
  EXPECT_EQ(request.headers.find("User-Agent")->second, ZingUserAgent().toStdString());
  // The order of the Cookie header is the HTTP client's own; every cookie must be there.
  QStringList sent = QString::fromStdString(request.headers.find("Cookie")->second).split("; ");
  // Sorting gives a fixed order to compare: an underscore comes before z in character code, so the
  // two prefixed cookies stand first.
  sent.sort();
  EXPECT_EQ(sent, QStringList({"__Host-sso=h1", "__Secure-sso=s1", "zsid=s1"}));
}

TEST_F(ZingGameKeyTest, ServerIdCannotRewriteTheRequest) {
  hosts_.answerGameKey(R"({"ret":0})");
  // The outcome does not matter here. The ID holds characters that could add a parameter, start a
  // fragment or split the request line; they arrive as %26, %3D, %23, %2F and %20, with the page's
  // own parameters unchanged behind them.
  getGameKey("1&mode=x#/y z");
  ASSERT_EQ(hosts_.id.requests().size(), 1u);
  EXPECT_EQ(hosts_.id.requests().front().target,
            "/play-game?_svid=1%26mode%3Dx%23%2Fy%20z&mode=keep&checkAgree=True");
}

// A body that is not JSON counts as a failed connection, unlike valid JSON that lacks a member,
// which throws.
TEST_F(ZingGameKeyTest, ResultOfEveryAnswer) {
  struct Case {
    const char* body;
    TZingAPIResult result;
    const char* key;
  };
  const Case cases[] = {
      {R"({"ret":1,"url":"https://id.example/game/12/play?a=b"})", TZingAPIResult::Success, ""},
      {R"({"ret":-3,"msg":"login again"})", TZingAPIResult::WrongLogin, ""},
      {R"({"ret":9})", TZingAPIResult::Maintainance, ""},
      {R"({"ret":2})", TZingAPIResult::Unknown, ""},
      {"<html>not json</html>", TZingAPIResult::ConnectionFail, ""},
  };
  for (const Case& c : cases) {
    // Setting the page again replaces the previous answer, so each round gets its own body.
    hosts_.answerGameKey(c.body);
    EXPECT_EQ(getGameKey("12"), (GameKeyOutcome{c.result, c.key})) << c.body;
  }
}

TEST_F(ZingGameKeyTest, AnswerWithoutItsPromisedMembersRaisesToTheCaller) {
  hosts_.answerGameKey(R"({"ret":1})");
  EXPECT_THROW(getGameKey("12"), JsonLookupError);
}

// The empty ID is turned down before any connection is made, so no answer has to be set up.
TEST_F(ZingGameKeyTest, EmptyServerSendsNothing) {
  EXPECT_EQ(getGameKey("").result, TZingAPIResult::UnknownServer);
  EXPECT_TRUE(hosts_.id.requests().empty());
}

TEST_F(ZingGameKeyTest, NoPublisherIsAConnectionFailure) {
  PublisherConfig closed = hosts_.config;
  closed.idHost = QStringLiteral("127.0.0.1:%1").arg(ClosedLoopbackPort());
  // This guard lies inside the one held by hosts_ and is destroyed first, so the values go back to
  // the test servers and then to what they were before the test.
  const ScopedPublisherConfig scoped(closed);
  EXPECT_EQ(getGameKey("12").result, TZingAPIResult::ConnectionFail);
}

TEST(ZingParseResultTest, ShowsTheMessageOfEveryResultThatHasOne) {
  ScopedMessageBoxes boxes;
  const std::pair<TZingAPIResult, bool> cases[] = {
      {TZingAPIResult::Success, true},         {TZingAPIResult::UnknownServer, false},
      {TZingAPIResult::Maintainance, false},   {TZingAPIResult::Unauthorized, false},
      {TZingAPIResult::ConnectionFail, false}, {TZingAPIResult::EmptyLogin, false},
      {TZingAPIResult::WrongLogin, false},     {TZingAPIResult::CaptchaRequired, false},
      {TZingAPIResult::Unknown, false},
  };
  QStringList expected;
  for (const auto& [result, success] : cases) {
    EXPECT_EQ(TZingManager::ParseResult(result), success);
    // Results without a text must show no box at all, so they add nothing to the expected list.
    if (!ZingResultMessage(result).isEmpty()) expected.append(ZingResultMessage(result));
  }
  // The expected list comes from ZingResultMessage itself, so texts lost there would go unnoticed
  // without this count: nine results less the three that have none.
  EXPECT_EQ(expected.size(), 6);
  EXPECT_EQ(boxes->texts(), expected);
  for (const ShownBox& box : boxes->shown()) EXPECT_EQ(box.kind, "plain");
}

TEST(ZingParseResultTest, BoxFromAPoolTaskShowsOnTheUiThreadWithoutHoldingTheTask) {
  ScopedMessageBoxes boxes;
  // Atomic because the pool thread writes it and the test thread reads it.
  std::atomic<bool> returned = false;
  runInPool([&returned] {
    EXPECT_FALSE(TZingManager::ParseResult(TZingAPIResult::WrongLogin));
    returned = true;
  });
  // This blocks the UI thread without processing its events. If ParseResult waited for its box to
  // be shown, the task would never end and the test would hang here.
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_TRUE(returned);
  EXPECT_TRUE(boxes->texts().isEmpty()) << "the box waits for the UI thread";
  // The waiting box appears only once events are processed.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !boxes->texts().isEmpty(); }));
  EXPECT_EQ(boxes->texts(), QStringList{ZingResultMessage(TZingAPIResult::WrongLogin)});
}

}  // namespace
}  // namespace vintra
