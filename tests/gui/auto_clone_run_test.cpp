// The auto-clone runner end to end: the clone page's call, the running service with its publisher
// sandbox, the real Ruffle host playing the tool-module movie in every game window (whose user
// name chooses the results it reports), and the program's own message boxes.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QMessageBox>
#include <QTimer>
#include <QVariantList>
#include <initializer_list>

#include "automation/auto_clone_extension.h"
#include "gui/game_window/game_client_form.h"
#include "gui/modal_box_closer.h"
#include "gui/page_script.h"
#include "gui/ruffle_game_fixture.h"
#include "login/login_values.h"
#include "login/zing_manager.h"
#include "support/logged_entries.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

// Records every call of the runner's page functions with the page's clock, then lets the page's
// own function act.
constexpr char kRecordPageCalls[] = R"(
  window.seen = [];
  for (const name of ['logResult', 'autoProgress', 'autoMessage', 'autoFinished']) {
    const own = window[name];
    window[name] = function (...args) {
      window.seen.push({ name, args, at: Date.now() });
      if (typeof own === 'function') return own.apply(this, args);
    };
  }
  true;
)";

// When a game window reported its result, by the test's clock.
struct Report {
  QString username;
  qint64 at;
};

class AutoCloneRunTest : public RuffleGameFixture {
 protected:
  AutoCloneRunTest() {
    for (const char* name : {"clone_0", "clone_1111", "clone_10"}) {
      service_.addSandboxAccount(name, "secret");
    }
  }

  // The launcher on its clone page, with the movie installed and the accounts' logins saved, its
  // page recording the launcher's calls.
  TToolMain& openClonePage(std::initializer_list<const char*> savedAccounts) {
    InstallToolModuleMovie();
    for (const char* name : savedAccounts) {
      EXPECT_EQ(TZingManager::LoginZing(name, "secret", QString(), true).result,
                TZingAPIResult::Success)
          << name;
    }
    TToolMain& launcher = openLauncher();
    launcher.LoadLoginCloneForm();
    EXPECT_TRUE(WaitForScriptValue(page(), "typeof logResult", QStringLiteral("function")));
    EXPECT_TRUE(WaitForScriptValue(page(), kRecordPageCalls, true));
    return launcher;
  }

  // The game windows on screen now.
  int visibleGameWindows() const {
    int visible = 0;
    for (const TGameClient* game : master_->findChildren<TGameClient*>()) visible += game->isVisible();
    return visible;
  }

  // Wraps the new current game window's result handlers so that each report is timed.
  void timeReportsOf(TGameClient* game) {
    for (TGameClient::TAutoStatusEvent* handler : {&game->OnAutoSuccess, &game->OnAutoFailed}) {
      *handler = [this, inner = *handler, username = ZingUsername](std::int32_t code) {
        reports_.push_back({username, QDateTime::currentMSecsSinceEpoch()});
        inner(code);
      };
    }
  }

  // The result lines the page received, each as "name server true|false", and when.
  struct ResultLines {
    QStringList lines;
    std::vector<qint64> times;
  };
  ResultLines resultLines() {
    ResultLines results;
    for (const QVariant& call : EvaluateScript(page(), "window.seen").toList()) {
      const QVariantMap map = call.toMap();
      if (map.value("name") != "logResult") continue;
      const QVariantList args = map.value("args").toList();
      results.lines << QStringLiteral("%1 %2 %3").arg(args[0].toString(), args[1].toString(),
                                                     args[2].toBool() ? "true" : "false");
      results.times.push_back(map.value("at").toLongLong());
    }
    return results;
  }

  std::vector<Report> reports_;
};

TEST_F(AutoCloneRunTest, FourAccountsArePlayedInTurnWithRetriesAndTheirResultsReachThePage) {
  TToolMain& launcher = openClonePage({"clone_0", "clone_1111", "clone_10"});

  EvaluateScript(page(), R"(autoCloneApp.autoClone(JSON.stringify([
      {username: 'clone_none', server: '12'}, {username: 'clone_0', server: '12'},
      {username: 'clone_1111', server: '12'}, {username: 'clone_10', server: 12}])))");
  QPointer<TGameClient> current;
  int gamesOpened = 0;
  int mostGamesAtOnce = 0;
  const bool over = ProcessEventsUntil(
      [&] {
        if (CurrentGameClient() != current) {
          current = CurrentGameClient();
          if (current) {
            ++gamesOpened;
            timeReportsOf(current);
          }
        }
        mostGamesAtOnce = std::max(mostGamesAtOnce, visibleGameWindows());
        return closer_.closed().contains(QStringLiteral("Auto hoàn tất"));
      },
      std::chrono::minutes(3));
  ASSERT_TRUE(over) << JoinedLines(LoggedEntries());

  EXPECT_EQ(gamesOpened, 7);
  EXPECT_EQ(mostGamesAtOnce, 1);
  EXPECT_EQ(visibleGameWindows(), 0);
  EXPECT_TRUE(launcher.isVisible());
  EXPECT_EQ(closer_.closed(), QStringList{"Auto hoàn tất"});

  const QVariantList seen = EvaluateScript(page(), "window.seen").toList();
  const auto [results, resultTimes] = resultLines();
  EXPECT_EQ(results, (QStringList{"clone_none 12 false", "clone_0 12 true", "clone_1111 12 false",
                                  "clone_10 12 true"}));
  ASSERT_EQ(reports_.size(), 7u);
  ASSERT_EQ(resultTimes.size(), 4u);
  // Each account's line comes at least 2000 ms after its last game's report.
  for (const auto& [line, report] : {std::pair{1, 0}, {2, 4}, {3, 6}}) {
    EXPECT_GE(resultTimes[line] - reports_[report].at, 2000) << results[line].toStdString();
  }
  QStringList reportedBy;
  for (const Report& report : reports_) reportedBy << report.username;
  EXPECT_EQ(reportedBy, (QStringList{"clone_0", "clone_1111", "clone_1111", "clone_1111",
                                     "clone_1111", "clone_10", "clone_10"}));
  EXPECT_EQ(seen.last().toMap().value("name"), "autoFinished");
}

// The player asks to leave a game of the run and leaves the question open while the game reports
// its result and the runner's wait passes. The runner leaves that window alone and waits for the
// answer; once the player says yes, the run goes on with the next account.
TEST_F(AutoCloneRunTest, TheRunWaitsWhileThePlayerIsAskedWhetherToLeaveItsGame) {
  service_.addServer("13", "Server 13");
  openClonePage({"clone_0"});

  EvaluateScript(page(), R"(autoCloneApp.autoClone(JSON.stringify([
      {username: 'clone_0', server: '12'}, {username: 'clone_0', server: '13'}])))");
  ASSERT_TRUE(ProcessEventsUntil([] { return CurrentGameClient() != nullptr; }));
  const QPointer<TGameClient> first = CurrentGameClient();
  timeReportsOf(first);
  bool anotherGameWhileAsked = false;
  closer_.answerLater(QStringLiteral("Đồng ý thoát khỏi trò chơi?"), QMessageBox::Yes, [&] {
    anotherGameWhileAsked |= CurrentGameClient() != first;
    return !reports_.empty() &&
           QDateTime::currentMSecsSinceEpoch() - reports_.front().at > 4000;
  });
  // The player clicks the window's close button.
  QTimer::singleShot(0, first, [first] { first->close(); });

  const bool over = ProcessEventsUntil(
      [&] { return closer_.closed().contains(QStringLiteral("Auto hoàn tất")); },
      std::chrono::minutes(2));
  ASSERT_TRUE(over) << JoinedLines(LoggedEntries());

  EXPECT_EQ(closer_.closed(),
            (QStringList{"Đồng ý thoát khỏi trò chơi?", "Auto hoàn tất"}));
  EXPECT_FALSE(anotherGameWhileAsked);
  EXPECT_FALSE(first);
  EXPECT_EQ(visibleGameWindows(), 0);
  EXPECT_TRUE(exitCodes_.empty());
  EXPECT_EQ(resultLines().lines, (QStringList{"clone_0 12 true", "clone_0 13 true"})) << resultLines().lines.join(u'|').toStdString();
}

// Closing the launcher would end the run: the player is asked first, and No leaves both going.
TEST_F(AutoCloneRunTest, ClosingTheLauncherDuringARunAsksFirst) {
  TToolMain& launcher = openClonePage({"clone_0"});
  EvaluateScript(page(), R"(autoCloneApp.autoClone(JSON.stringify([{username: 'clone_0', server: '12'}])))");
  ASSERT_TRUE(ProcessEventsUntil([] { return CurrentGameClient() != nullptr; }));

  closer_.answerLater(TAutoCloneExtension::QuitDuringRunQuestion(), QMessageBox::No, [] { return true; });
  QTimer::singleShot(0, &launcher, [&launcher] { launcher.close(); });
  ASSERT_TRUE(ProcessEventsUntil(
      [&] { return closer_.closed().contains(QStringLiteral("Auto hoàn tất")); }, std::chrono::minutes(2)))
      << JoinedLines(LoggedEntries());
  EXPECT_EQ(closer_.closed(), (QStringList{TAutoCloneExtension::QuitDuringRunQuestion(), "Auto hoàn tất"}));
  EXPECT_TRUE(launcher.isVisible());
  EXPECT_EQ(resultLines().lines, QStringList{"clone_0 12 true"});
  EXPECT_TRUE(exitCodes_.empty());
}

// A game the player opens during a run becomes the current game window; the runner still closes
// its own window when the result comes, and leaves the player's game alone. The run's end is told
// over the launcher, not over the player's game.
TEST_F(AutoCloneRunTest, TheRunClosesItsOwnGameNotTheOneThePlayerOpened) {
  InstallToolModuleMovie();
  ASSERT_EQ(TZingManager::LoginZing("clone_0", "secret", QString(), true).result,
            TZingAPIResult::Success);
  TToolMain& launcher = openLauncher();
  launcher.LoadLoginCloneForm();
  ASSERT_TRUE(WaitForScriptValue(page(), "typeof logResult", QStringLiteral("function")));

  EvaluateScript(page(), R"(autoCloneApp.autoClone(JSON.stringify([
      {username: 'clone_0', server: '12'}])))");
  ASSERT_TRUE(ProcessEventsUntil([] { return CurrentGameClient() != nullptr; }));
  const QPointer<TGameClient> runs = CurrentGameClient();
  launcher.OpenGameClient();
  const QPointer<TGameClient> players = CurrentGameClient();
  ASSERT_NE(players, runs);

  const bool over = ProcessEventsUntil(
      [&] { return closer_.closed().contains(QStringLiteral("Auto hoàn tất")); },
      std::chrono::minutes(2));
  ASSERT_TRUE(over) << JoinedLines(LoggedEntries());

  EXPECT_TRUE(ProcessEventsUntil([&] { return !runs; }, std::chrono::seconds(5)));
  ASSERT_TRUE(players);
  EXPECT_TRUE(players->isVisible());
  EXPECT_NE(players->GameClientPlayer(), nullptr);
  EXPECT_EQ(closer_.closed(), QStringList{"Auto hoàn tất"});
  EXPECT_EQ(closer_.owners(), QList<const QWidget*>{&launcher});
  EXPECT_TRUE(exitCodes_.empty());
}

}  // namespace
}  // namespace vintra
