#include "launcher/game_server_extension.h"

#include <gtest/gtest.h>

#include <QThreadPool>
#include <thread>

#include "login/login_fixture.h"
#include "login/zing_api_result.h"
#include "support/recording_launcher_pages.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

class GameServerExtensionTest : public LoginFixture {
 protected:
  // Calls join from a thread of its own, as the script bridge does.
  static void CallJoinFromBridge(TGameServerExtension& extension, const QString& serverId) {
    std::thread bridge([&] { extension.join(serverId); });
    bridge.join();
  }
  // The same, then lets every task and UI step that it started run.
  static void JoinFromBridge(TGameServerExtension& extension, const QString& serverId) {
    CallJoinFromBridge(extension, serverId);
    for (int round = 0; round < 3; ++round) {
      ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(30));
      QThreadPool::globalInstance()->waitForDone();
    }
  }
};

TEST_F(GameServerExtensionTest, EachGameKeyAnswerLeadsToItsPageOrMessage) {
  const struct {
    const char* answer;
    QStringList calls;
    QStringList texts;
    const char* gameKey;
  } cases[] = {
      {R"({"ret":1,"url":"https://id.example/play?key=K-12"})", {"OpenGameClient()"}, {}, "K-12"},
      {R"({"ret":-3})", {"LoadGunnyLoginForm(0, before, true)"}, {}, "old-key"},
      {R"({"ret":42})", {"LoadGunnyLoginForm(0, before, true)"}, {}, "old-key"},
      {R"({"ret":9})", {}, {ZingResultMessage(TZingAPIResult::Maintainance)}, "old-key"},
      {R"({"ret":1})", {}, {}, "old-key"},
  };
  for (const auto& test : cases) {
    RecordingLauncherPages pages(TMainState::ServerSelect);
    TGameServerExtension extension(pages);
    ScopedMessageBoxes boxes;
    ZingGameKey = QStringLiteral("old-key");
    hosts_.answerGameKey(test.answer);
    JoinFromBridge(extension, QStringLiteral("12"));
    EXPECT_EQ(pages.calls(), test.calls) << test.answer;
    EXPECT_EQ(boxes->texts(), test.texts) << test.answer;
    EXPECT_EQ(ZingGameKey, QString::fromLatin1(test.gameKey)) << test.answer;
    EXPECT_EQ(ZingServerId, QStringLiteral("12"));
    EXPECT_TRUE(pages.onUiThread());
  }
}

// While a join waits for its key, a dashboard action changes the login values and the player
// clicks again. The second join is ignored, and the key's result makes the name, cookies and
// server it was asked with current again, so the game window gets one account's values only.
TEST_F(GameServerExtensionTest, AJoinCarriesItsLoginToItsResultAndASecondJoinWaitsForNothing) {
  const struct {
    const char* answer;
    QStringList calls;
    bool gameOpened;
  } cases[] = {
      {R"({"ret":1,"url":"https://id.example/play?key=K-12"})", {"OpenGameClient()"}, true},
      {R"({"ret":-3})", {"LoadGunnyLoginForm(0, alice, true)"}, false},
  };
  for (const auto& test : cases) {
    RecordingLauncherPages pages(TMainState::ServerSelect);
    TGameServerExtension extension(pages);
    ZingUsername = QStringLiteral("alice");
    ZingCookies = QStringList{QStringLiteral("zsid=alice")};
    GameKeyGate gate;
    hosts_.answerGameKeyAfter(gate, test.answer);
    const std::size_t before = hosts_.id.requests().size();
    CallJoinFromBridge(extension, QStringLiteral("12"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return gate.arrived() == 1; }));

    ZingUsername = QStringLiteral("bob");
    ZingCookies = QStringList{QStringLiteral("zsid=bob")};
    ZingServerId = QStringLiteral("99");
    CallJoinFromBridge(extension, QStringLiteral("13"));
    gate.open();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !pages.calls().isEmpty(); })) << test.answer;

    EXPECT_EQ(pages.calls(), test.calls) << test.answer;
    EXPECT_EQ(ZingUsername, QStringLiteral("alice")) << test.answer;
    EXPECT_EQ(ZingCookies, QStringList{QStringLiteral("zsid=alice")}) << test.answer;
    EXPECT_EQ(ZingServerId, QStringLiteral("12")) << test.answer;
    EXPECT_EQ(gate.arrived(), 1) << test.answer;
    const std::vector<RecordedRequest> requests = hosts_.id.requests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_NE(requests.back().headers.find("Cookie")->second.find("zsid=alice"), std::string::npos);

    // Once the result is in, the next join is asked again; after a game opened, only from a page
    // loaded since: a double click's second click that comes after the game opened does nothing.
    if (test.gameOpened) {
      JoinFromBridge(extension, QStringLiteral("13"));
      EXPECT_EQ(gate.arrived(), 1);
      EXPECT_EQ(pages.calls(), test.calls);
      pages.LoadServerSelector();
    }
    JoinFromBridge(extension, QStringLiteral("13"));
    EXPECT_EQ(gate.arrived(), 2) << test.answer;
  }
}

TEST_F(GameServerExtensionTest, JoinOutsideTheServerSelectorDoesNothing) {
  hosts_.answerGameKey(R"({"ret":1,"url":"https://id.example/play?key=K"})");
  for (const TMainState state : {TMainState::Main, TMainState::LoginZing, TMainState::LoginClone}) {
    RecordingLauncherPages pages(state);
    TGameServerExtension extension(pages);
    JoinFromBridge(extension, QStringLiteral("12"));
    EXPECT_TRUE(pages.calls().isEmpty());
  }
  EXPECT_TRUE(hosts_.id.requests().empty());
  EXPECT_EQ(ZingServerId, QStringLiteral("7"));
}

}  // namespace
}  // namespace vintra
