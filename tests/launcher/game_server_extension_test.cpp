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
  // Calls join from a thread of its own, as the script bridge does, then lets every task and UI
  // step that it started run.
  static void JoinFromBridge(TGameServerExtension& extension, const QString& serverId) {
    std::thread bridge([&] { extension.join(serverId); });
    bridge.join();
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
