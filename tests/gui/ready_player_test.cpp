// The player kept ready for the next game window, on the real Qt WebEngine with the real Ruffle:
// made only where a game is about to open, its player code compiled before any movie, taken by
// the game window, and given back when no game is coming.
#include <gtest/gtest.h>

#include <QPointer>
#include <vector>

#include "base/command_line.h"
#include "gui/flash_player/flash_player_page.h"
#include "gui/flash_player/ruffle_player_control.h"
#include "gui/flash_player/ruffle_players.h"
#include "gui/game_window/game_client_form.h"
#include "gui/page_script.h"
#include "gui/ruffle_game_fixture.h"
#include "login/zing_manager.h"
#include "support/logged_entries.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

class ReadyPlayerTest : public RuffleGameFixture {
 protected:
  // In debug mode, so that the movie's start-up variables reach the log once it plays.
  ReadyPlayerTest() {
    SetRawCommandLine({QStringLiteral("vintra"), QStringLiteral("-sdebug=1")});
    for (const char* name : {"player01", "clone_0", "clone_10"}) {
      service_.addSandboxAccount(name, "secret");
    }
    InstallToolModuleMovie();
  }

  static RufflePlayers& players() { return static_cast<RufflePlayers&>(flashPlayers()); }

  static QWebEnginePage* PageOf(TGameClient& game) {
    return static_cast<RufflePlayerControl*>(game.GameClientPlayer())->view()->page();
  }

  static bool Compiled(QWebEnginePage* page) {
    return WaitForScriptValue(page, QStringLiteral("vintraPlayerCode.compiled"), true,
                              std::chrono::seconds(60));
  }

  // The launcher on the server selector of a player who has just logged in on its page.
  TToolMain& openServerSelector() {
    TToolMain& launcher = openLauncher();
    launcher.LoadGunnyLoginForm("0", "", "true");
    EXPECT_TRUE(WaitForScriptValue(page(), "typeof sendLogin", QStringLiteral("function")));
    EvaluateScript(page(), "sendLogin('Player01', 'secret', '', 1);");
    EXPECT_TRUE(ProcessEventsUntil([&] { return launcher.State() == TMainState::ServerSelect; }));
    EXPECT_TRUE(WaitForScriptValue(page(), "document.body.innerText.includes('Server 12')", true));
    return launcher;
  }
};

TEST_F(ReadyPlayerTest, NothingIsPreparedForAPlayerWhoHasNotReachedTheServerSelector) {
  TToolMain& launcher = openLauncher();
  launcher.LoadGunnyLoginForm("0", "", "true");
  launcher.LoadLoginCloneForm();
  launcher.LoadDashboard();
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(players().ReadyPage(), nullptr);
}

TEST_F(ReadyPlayerTest, TheServerSelectorPreparesAPlayerThatTheJoinedGameTakes) {
  TToolMain& launcher = openServerSelector();
  const QPointer<FlashPlayerPage> ready = players().ReadyPage();
  ASSERT_FALSE(ready.isNull());
  ASSERT_TRUE(Compiled(ready));

  EvaluateScript(page(), "serverApp.join('12');");
  ASSERT_TRUE(ProcessEventsUntil([] { return CurrentGameClient() != nullptr; }))
      << JoinedLines(LoggedEntries());
  TGameClient& game = *CurrentGameClient();
  EXPECT_EQ(PageOf(game), ready.data());
  // The launcher is hidden: no further player is kept for it.
  EXPECT_FALSE(launcher.isVisible());
  EXPECT_EQ(players().ReadyPage(), nullptr);
  // The movie plays on the page that was ready.
  ASSERT_TRUE(ProcessEventsUntil(
      [] { return !LoggedEntries().filter(QStringLiteral("[flashVars] ")).isEmpty(); },
      std::chrono::seconds(60)))
      << JoinedLines(LoggedEntries());
  EXPECT_TRUE(ready);
}

TEST_F(ReadyPlayerTest, LeavingTheServerSelectorGivesThePreparedPlayerBack) {
  TToolMain& launcher = openServerSelector();
  const QPointer<FlashPlayerPage> ready = players().ReadyPage();
  ASSERT_FALSE(ready.isNull());
  launcher.LoadDashboard();
  EXPECT_EQ(players().ReadyPage(), nullptr);
  ASSERT_TRUE(ProcessEventsUntil([&] { return ready.isNull(); }));
}

// Each game of a clone run after the first opens on the player prepared while the one before it
// played; when the run is over nothing stays prepared.
TEST_F(ReadyPlayerTest, EachGameOfACloneRunOpensOnAPlayerPreparedWhileThePreviousPlayed) {
  for (const char* name : {"clone_0", "clone_10"}) {
    ASSERT_EQ(TZingManager::LoginZing(name, "secret", QString(), true).result,
              TZingAPIResult::Success);
  }
  TToolMain& launcher = openLauncher();
  launcher.LoadLoginCloneForm();
  ASSERT_TRUE(WaitForScriptValue(page(), "typeof logResult", QStringLiteral("function")));
  EXPECT_EQ(players().ReadyPage(), nullptr);

  EvaluateScript(page(), R"(autoCloneApp.autoClone(JSON.stringify([
      {username: 'clone_0', server: '12'}, {username: 'clone_10', server: '12'}])))");
  // Whether each game window opened on the page that was ready just before.
  std::vector<bool> openedOnReady;
  QPointer<FlashPlayerPage> lastReady;
  QPointer<TGameClient> current;
  const bool over = ProcessEventsUntil(
      [&] {
        if (CurrentGameClient() != current) {
          current = CurrentGameClient();
          if (current && current->GameClientPlayer()) {
            openedOnReady.push_back(lastReady && PageOf(*current) == lastReady.data());
          }
        }
        lastReady = players().ReadyPage();
        return closer_.closed().contains(QStringLiteral("Auto hoàn tất"));
      },
      std::chrono::minutes(3));
  ASSERT_TRUE(over) << JoinedLines(LoggedEntries());
  // clone_0 succeeds at once; clone_10 fails once, then succeeds.
  EXPECT_EQ(openedOnReady, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(players().ReadyPage(), nullptr);
}

}  // namespace
}  // namespace vintra
