// The unattended start for one account, on the real windows: the -auto switch, the start-up
// exchange with the running service, the login and game key through its publisher sandbox, and a
// game window over the scripted player whose result ends the process.
#include <gtest/gtest.h>

#include <QWebEngineView>

#include "base/command_line.h"
#include "base/messages.h"
#include "gui/game_client_fixture.h"
#include "gui/sandbox_launcher_fixture.h"
#include "login/login_values.h"
#include "login/zing_manager.h"
#include "storage/account_config.h"
#include "storage/tool_config.h"
#include "support/game_movie_file.h"
#include "support/logged_entries.h"
#include "support/scripted_flash_players.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

QString Hex(const char* text) { return QString::fromLatin1(QByteArray(text).toHex()); }

class AutoStartTest : public SandboxLauncherFixture {
 protected:
  AutoStartTest() {
    service_.addSandboxAccount("player01", "secret");
    WriteGameMovie(kPlainMovie);
  }
  // The game windows go before the scripted player that made their players.
  ~AutoStartTest() override { master_.reset(); }

  // Starts the process for Player01 on server 12 with the password and note given.
  void start(const char* password, const char* note) {
    startWith(Hex("Player01") + u'|' + Hex(password) + QStringLiteral("||") + Hex("12") + u'|' +
              Hex(note));
  }
  void startWith(const QString& command) {
    SetRawCommandLine({QStringLiteral("vintra"), QStringLiteral("-auto=\"%1\"").arg(command)});
    master_->show();
  }

  ScopedFlashPlayers players_;
};

TEST_F(AutoStartTest, TheAccountLogsInPlaysAutomaticallyAndItsResultEndsTheProcess) {
  start("secret", "autoout");
  ASSERT_TRUE(ProcessEventsUntil([] { return CurrentGameClient() != nullptr; }))
      << JoinedLines(LoggedEntries());
  TGameClient& game = *CurrentGameClient();
  EXPECT_EQ(game.windowTitle(), QStringLiteral("autoout - Vintra: pl***er01"));
  EXPECT_TRUE(game.isVisible());
  EXPECT_FALSE(master_->ToolMain()->isVisible());
  EXPECT_FALSE(master_->isVisible());
  EXPECT_EQ(ZingServerId, QStringLiteral("12"));
  EXPECT_FALSE(ZingGameKey.isEmpty());
  // The login kept the sandbox's cookies for the next start.
  EXPECT_EQ(TResourceManager::Instance().ToolConfig()->GetAccount("player01")->Cookies(),
            ZingCookies);
  ASSERT_TRUE(ProcessEventsUntil([&] { return players_.lastControl().movie.size() > 0; }));
  EXPECT_TRUE(players_.lastControl().calls.at(6).endsWith(QStringLiteral("&autoClone=1")));

  ASSERT_TRUE(players_.lastControl().RaiseFlashCall(
      ToolEvent(R"({"event":"autoCloneResult","data":{"value":2}})")));
  EXPECT_EQ(exitCodes_, std::vector<int>{0});
  EXPECT_TRUE(boxes_->shown().empty());

  // The boss configurations were asked for before the game key.
  service_.stop();
  const std::string log = service_.accessLog();
  ASSERT_NE(log.find("/api/autoboss/"), std::string::npos) << log;
  EXPECT_LT(log.find("/api/autoboss/"), log.find("/play-game")) << log;
}

TEST_F(AutoStartTest, AWrongPasswordLeavesTheLauncherOnScreenWithTheMessage) {
  start("wrong", "");
  ASSERT_TRUE(ProcessEventsUntil([&] { return !boxes_->shown().empty(); }))
      << JoinedLines(LoggedEntries());
  EXPECT_EQ(boxes_->texts(), QStringList{MsgWrongLogin});
  ASSERT_NE(master_->ToolMain(), nullptr);
  EXPECT_TRUE(master_->ToolMain()->isVisible());
  EXPECT_EQ(CurrentGameClient(), nullptr);
  EXPECT_TRUE(exitCodes_.empty());
}

// Unattended, the same failure ends the process with its code; no box waits for a click.
TEST_F(AutoStartTest, AnUnattendedWrongPasswordEndsTheProcessWithItsCode) {
  start("wrong", "autoout");
  ASSERT_TRUE(ProcessEventsUntil([&] { return !exitCodes_.empty(); })) << JoinedLines(LoggedEntries());
  EXPECT_EQ(exitCodes_, std::vector<int>{3});
  EXPECT_TRUE(boxes_->shown().empty());
  EXPECT_EQ(CurrentGameClient(), nullptr);
  EXPECT_TRUE(LoggedEntries().contains(
      QStringLiteral("The unattended game of Player01 on server 12 cannot start (exit code 3): ") + MsgWrongLogin))
      << JoinedLines(LoggedEntries());
}

TEST_F(AutoStartTest, SavedCookiesStartTheGameWithoutALogin) {
  ASSERT_EQ(TZingManager::LoginZing("player01", "secret", QString(), true).result,
            TZingAPIResult::Success);
  // The password is never used: a wrong one still plays.
  startWith(Hex("player01") + QStringLiteral("|") + Hex("wrong") + QStringLiteral("||") +
            Hex("12") + QStringLiteral("|"));
  ASSERT_TRUE(ProcessEventsUntil([] { return CurrentGameClient() != nullptr; }))
      << JoinedLines(LoggedEntries());
  EXPECT_EQ(CurrentGameClient()->windowTitle(), QStringLiteral(" - Vintra: pl***er01"));
  service_.stop();
  const std::string log = service_.accessLog();
  const auto logins = [&log] {
    std::size_t count = 0;
    const std::string post = R"("method":"POST","path":"/alogin",)";
    for (auto at = log.find(post); at != std::string::npos; at = log.find(post, at + 1)) ++count;
    return count;
  };
  EXPECT_EQ(logins(), 1u) << "only the test's own login:\n" << log;
}

TEST_F(AutoStartTest, CookiesTheSandboxNoLongerTakesLeadToTheLoginPageWithErr0) {
  TResourceManager::Instance().ToolConfig()->GetAccount("Player01")->SetCookies({"zsid=stale"});
  start("secret", "");
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return master_->ToolMain() != nullptr &&
           master_->ToolMain()->MainBrowser()->url().path() ==
               QStringLiteral("/clientui/hybrid/logingunny.html");
  })) << JoinedLines(LoggedEntries());
  const QUrl login = master_->ToolMain()->MainBrowser()->url();
  EXPECT_TRUE(login.query().contains(QStringLiteral("&err=0&username=Player01&save=true")))
      << login.toString().toStdString();
  EXPECT_TRUE(master_->ToolMain()->isVisible());
  EXPECT_EQ(CurrentGameClient(), nullptr);
  EXPECT_TRUE(boxes_->shown().empty());
}

TEST_F(AutoStartTest, AMalformedCommandEndsTheProcessBeforeStartUpAsksTheService) {
  startWith(QStringLiteral("zz||||"));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !exitCodes_.empty(); }));
  EXPECT_EQ(exitCodes_, std::vector<int>{8});
  EXPECT_EQ(boxes_->texts(), QStringList{MsgUnexpectedError});
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(master_->ToolMain(), nullptr);
  service_.stop();
  EXPECT_EQ(service_.accessLog().find("/api/setup"), std::string::npos) << service_.accessLog();
}

}  // namespace
}  // namespace vintra
