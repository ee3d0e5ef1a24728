// The road from the server list to a playing game, end to end: the real service with its
// publisher sandbox, the launcher's pages, the real Ruffle host playing the tool-module movie,
// and the program's own message boxes.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "base/command_line.h"
#include "codec/flash_packet.h"
#include "gui/game_window/game_client_form.h"
#include "gui/modal_box_closer.h"
#include "gui/page_script.h"
#include "gui/ruffle_game_fixture.h"
#include "login/login_values.h"
#include "login/publisher_config.h"
#include "support/logged_entries.h"

namespace vintra {
namespace {

QString Cue(const QString& text) {
  TFlashPacket packet = TFlashPacket::Create(QStringLiteral("_tool_cue"));
  packet.AddString(text);
  return packet.ToString();
}

// What the movie reports receiving, as the debug log writes it.
QString ReceivedLine(const QString& envelope) { return QStringLiteral("[received] ") + envelope; }

class GameJoinTest : public RuffleGameFixture {
 protected:
  GameJoinTest() {
    SetRawCommandLine({QStringLiteral("vintra"), QStringLiteral("-sdebug=1")});
    service_.addSandboxAccount("player01", "secret");
  }
};

TEST_F(GameJoinTest, JoiningAServerPlaysTheGameAndItsToolModuleIsAnswered) {
  InstallToolModuleMovie();
  TToolMain& launcher = openLauncher();
  launcher.LoadGunnyLoginForm("0", "", "true");
  ASSERT_TRUE(WaitForScriptValue(page(), "typeof sendLogin", QStringLiteral("function")));
  EvaluateScript(page(), "sendLogin('Player01', 'secret', '', 1);");
  ASSERT_TRUE(RunEventLoopUntil([&] { return launcher.State() == TMainState::ServerSelect; }))
      << JoinedLines(LoggedEntries());
  // The list shows its servers once the launcher, after the page's load, has run its scripts.
  ASSERT_TRUE(WaitForScriptValue(page(), "document.body.innerText.includes('Server 12')", true));

  EvaluateScript(page(), "serverApp.join('12');");
  ASSERT_TRUE(RunEventLoopUntil([&] { return CurrentGameClient() != nullptr; }))
      << JoinedLines(LoggedEntries());
  TGameClient& game = *CurrentGameClient();
  EXPECT_EQ(game.windowTitle(), QStringLiteral("Vintra: pl***er01"));
  EXPECT_TRUE(game.isVisible());
  EXPECT_FALSE(launcher.isVisible());

  // The movie got the FlashVars of server 12, asked for the cookies and the key, and got the
  // ones the sandbox gave.
  QStringList cookies;
  for (const QString& cookie : ZingCookies) cookies.append(QLatin1Char('"') + cookie + QLatin1Char('"'));
  const QString cookieLine =
      ReceivedLine(QStringLiteral(R"({"event":"initZingCookie","data":[%1]})").arg(cookies.join(u',')));
  ASSERT_TRUE(RunEventLoopUntil([&] {
    const QStringList lines = LoggedEntries();
    return lines.contains(cookieLine) && !lines.filter(QStringLiteral("\"event\":\"initGameKey\"")).isEmpty();
  })) << JoinedLines(LoggedEntries());
  EXPECT_FALSE(ZingCookies.isEmpty());
  EXPECT_TRUE(LoggedEntries().contains(
      ReceivedLine(QStringLiteral(R"({"event":"initGameKey","data":"%1"})").arg(ZingGameKey))));
  const QStringList flashVars = LoggedEntries().filter(QStringLiteral("[flashVars] "));
  ASSERT_EQ(flashVars.size(), 1);
  EXPECT_TRUE(flashVars.first().contains(QStringLiteral(R"("config":"https://s12.gn.zing.vn/config.xml")")));
  EXPECT_TRUE(flashVars.first().contains(QStringLiteral(R"("user":"player01")")));

  // The movie's own events act; unknown and mis-cased names and a malformed event change nothing,
  // and the window goes on working after them.
  FlashPlayerControl& player = *game.GameClientPlayer();
  const auto qualityBold = [&](const QString& caption) {
    for (QAction* item : game.findChildren<QAction*>()) {
      if (item->text() == caption) return item->font().bold();
    }
    return false;
  };
  player.CallFunction(Cue(QStringLiteral("changeGameQuality")));
  EXPECT_TRUE(RunEventLoopUntil([&] { return qualityBold(QStringLiteral("Đẹp")); }));
  player.CallFunction(Cue(QStringLiteral(R"({"event":"ChangeGameQuality","data":{"value":0}})")));
  player.CallFunction(Cue(QStringLiteral(R"({"event":"noSuchEvent","data":{"value":0}})")));
  player.CallFunction(Cue(QStringLiteral(R"({"event":"changeGameQuality","data":{}})")));
  player.CallFunction(Cue(QStringLiteral("showNativeMessage")));
  EXPECT_TRUE(RunEventLoopUntil([&] { return !closer_.closed().isEmpty(); }));
  EXPECT_EQ(closer_.closed(), QStringList{QStringLiteral("Xin chào\r\nVintra")});
  EXPECT_TRUE(qualityBold(QStringLiteral("Đẹp")));
  EXPECT_EQ(LoggedEntries().filter(QStringLiteral("Tool event not handled")).size(), 1);
  player.CallFunction(Cue(QStringLiteral(R"({"event":"changeGameQuality","data":{"value":1}})")));
  EXPECT_TRUE(RunEventLoopUntil([&] { return qualityBold(QStringLiteral("Bình thường")); }));
  EXPECT_TRUE(exitCodes_.empty());
}

// The game's own connection: the movie reads its server's configuration from the sandbox's game
// host, which has no CORS headers, and logs in on the game socket it names with its game key.
TEST_F(GameJoinTest, TheGameReadsItsConfigurationAndLogsInOnItsGameServer) {
  PublisherConfig config = CurrentPublisherConfig();
  config.gameConfigUrl = QStringLiteral("https://%1/game/%2/config.xml").arg(service_.sandboxIdHost(), "%1");
  scopedConfig_.emplace(config);
  InstallToolModuleMovie();
  TToolMain& launcher = openLauncher();
  launcher.LoadGunnyLoginForm("0", "", "true");
  ASSERT_TRUE(WaitForScriptValue(page(), "typeof sendLogin", QStringLiteral("function")));
  EvaluateScript(page(), "sendLogin('player01', 'secret', '', 1);");
  ASSERT_TRUE(RunEventLoopUntil([&] { return launcher.State() == TMainState::ServerSelect; }));
  ASSERT_TRUE(WaitForScriptValue(page(), "document.body.innerText.includes('Server 12')", true));
  EvaluateScript(page(), "serverApp.join('12');");
  ASSERT_TRUE(RunEventLoopUntil([&] { return CurrentGameClient() != nullptr; }));

  // The movie tells its connection's state when asked; it is asked twice a second until connected.
  const QString connected =
      QStringLiteral("[gameServer] Đã kết nối máy chủ game - Chào player01, chào mừng đến Server 12");
  QElapsedTimer sinceAsked;
  ASSERT_TRUE(RunEventLoopUntil([&] {
    FlashPlayerControl* player = CurrentGameClient()->GameClientPlayer();
    if (player != nullptr && (!sinceAsked.isValid() || sinceAsked.elapsed() > 500)) {
      player->CallFunction(Cue(QStringLiteral("gameServerState")));
      sinceAsked.start();
    }
    return LoggedEntries().contains(connected);
  })) << JoinedLines(LoggedEntries().filter(QStringLiteral("[gameServer]")));
  EXPECT_TRUE(exitCodes_.empty());
}

}  // namespace
}  // namespace vintra
