#include "automation/auto_controller.h"

#include <gtest/gtest.h>

#include "base/messages.h"
#include "login/login_fixture.h"
#include "login/zing_api_result.h"
#include "storage/account_config.h"
#include "storage/tool_config.h"
#include "support/fake_vintra_service.h"
#include "support/logged_entries.h"
#include "support/recording_auto_play_windows.h"
#include "support/recording_launcher_pages.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

QString Hex(const QString& text) { return QString::fromLatin1(text.toUtf8().toHex()); }

// The -auto value for Player01 with the password pw on server 10 and the note given.
QString Command(const QString& note) {
  return Hex(QStringLiteral("Player01")) + QStringLiteral("|") + Hex(QStringLiteral("pw")) +
         QStringLiteral("||3130|") + Hex(note);
}

// The controller over recorded windows and pages, with publisher hosts that hand out the key K-7.
class AutoControllerTest : public LoginFixture {
 protected:
  AutoControllerTest() {
    hosts_.answerGameKey(R"({"ret":1,"url":"https://id.example/play?key=K-7"})");
    hosts_.redirectLoginTo("/login-game?mess=succ", {"zsid=s1"});
  }
  ~AutoControllerTest() override { autoRunning = 0; }

  static void SaveLogin() {
    TResourceManager::Instance().ToolConfig()->GetAccount("Player01")->SetCookies({"zsid=saved"});
  }
  // The publisher's answers for a run: a login redirected to `loginTarget`, or with none a saved
  // login whose game key is answered with `gameKeyAnswer`.
  void answerWith(const char* loginTarget, const char* gameKeyAnswer) {
    TResourceManager::Instance().ToolConfig()->ClearAccounts();
    if (loginTarget) {
      hosts_.redirectLoginTo(loginTarget, {"zsid=s1"});
    } else {
      SaveLogin();
      hosts_.answerGameKey(gameKeyAnswer);
    }
  }
  // Runs the command and lets its requests and steps finish.
  void run(const QString& note) {
    TAutoController::Instance().SetCommand(Command(note));
    TAutoController::Instance().Run(pages_, windows_,
                                    [this](int exitCode) { exitCodes_.push_back(exitCode); });
    ProcessEventsUntil([&] { return !windows_.calls().isEmpty(); });
  }

  FakeVintraService service_;
  RecordingLauncherPages pages_;
  RecordingAutoPlayWindows windows_;
  std::vector<int> exitCodes_;
};

TEST_F(AutoControllerTest, SavedCookiesGoStraightToTheGameWhichEndsTheProcessWithEitherResult) {
  SaveLogin();
  run(QStringLiteral("AutoOut"));
  EXPECT_TRUE(hosts_.sso.requests().empty());
  EXPECT_EQ(windows_.calls(), (QStringList{"OpenAutoGame(AutoOut) Player01@10 key K-7 auto 1",
                                           "CloseLauncher()"}));
  EXPECT_EQ(ZingCookies, QStringList{"zsid=saved"});
  EXPECT_TRUE(pages_.calls().isEmpty());

  windows_.games().front().onFailed(3);
  windows_.games().front().onSuccess(0);
  EXPECT_EQ(exitCodes_, (std::vector<int>{0, 0}));
}

TEST_F(AutoControllerTest, WithoutSavedCookiesTheAccountLogsInAndKeepsItsCookies) {
  run(QStringLiteral("auto"));
  EXPECT_EQ(hosts_.sso.requests().size(), 1u);
  // The login lower-cases the name; a note other than "autoout" leaves automatic mode off.
  EXPECT_EQ(windows_.calls(), (QStringList{"OpenAutoGame(auto) player01@10 key K-7 auto 0",
                                           "CloseLauncher()"}));
  EXPECT_EQ(TResourceManager::Instance().ToolConfig()->GetAccount("player01")->Cookies(),
            QStringList{"zsid=s1"});
}

TEST_F(AutoControllerTest, RefusalsLeaveTheLauncherOnItsPageOrMessage) {
  const struct {
    const char* loginTarget;  // null: the cookies are saved
    const char* gameKeyAnswer;
    QStringList pages;
    QStringList boxes;
  } cases[] = {
      {"/login-game?err=2005&mess=succ", "", {"LoadGunnyLoginForm(2005, Player01, True)"}, {}},
      {"/login-game?err=2001", "", {}, {MsgWrongLogin}},
      {nullptr, R"({"ret":-3})", {"LoadGunnyLoginForm(0, Player01, true)"}, {}},
      {nullptr, R"({"ret":9})", {"LoadDashboard()"}, {ZingResultMessage(TZingAPIResult::Maintainance)}},
  };
  for (const auto& test : cases) {
    RecordingLauncherPages pages;
    RecordingAutoPlayWindows windows;
    ScopedMessageBoxes boxes;
    answerWith(test.loginTarget, test.gameKeyAnswer);
    TAutoController::Instance().SetCommand(Command(QStringLiteral("note")));
    TAutoController::Instance().Run(pages, windows, [](int) { FAIL() << "the process ended"; });
    ASSERT_TRUE(ProcessEventsUntil([&] { return !windows.calls().isEmpty(); }));
    EXPECT_EQ(windows.calls(), QStringList{"ShowLauncher()"}) << test.gameKeyAnswer;
    EXPECT_EQ(pages.calls(), test.pages) << test.gameKeyAnswer;
    EXPECT_EQ(boxes->texts(), test.boxes) << test.gameKeyAnswer;
    EXPECT_TRUE(pages.onUiThread());
    EXPECT_EQ(autoRunning.load(), 0);
  }
}

// Unattended ("autoout"), nobody is there to answer a box or a page: each failure is logged and ends
// the process with its own code, and the launcher stays hidden.
TEST_F(AutoControllerTest, UnattendedRefusalsEndTheProcessWithTheirOwnCode) {
  const struct {
    const char* loginTarget;  // null: the cookies are saved
    const char* gameKeyAnswer;
    int exitCode;
  } cases[] = {
      {"/login-game?err=2005&mess=succ", "", 2},
      {"/login-game?err=2001", "", 3},
      {nullptr, R"({"ret":-3})", 4},
      {nullptr, R"({"ret":9})", 5},
  };
  for (const auto& test : cases) {
    RecordingLauncherPages pages;
    RecordingAutoPlayWindows windows;
    ScopedMessageBoxes boxes;
    answerWith(test.loginTarget, test.gameKeyAnswer);
    std::vector<int> exitCodes;
    TAutoController::Instance().SetCommand(Command(QStringLiteral("AUTOOUT")));
    TAutoController::Instance().Run(pages, windows, [&](int code) { exitCodes.push_back(code); });
    ASSERT_TRUE(ProcessEventsUntil([&] { return !exitCodes.empty(); })) << test.exitCode;
    EXPECT_EQ(exitCodes, std::vector<int>{test.exitCode});
    EXPECT_TRUE(windows.calls().isEmpty()) << test.exitCode;
    EXPECT_TRUE(pages.calls().isEmpty()) << test.exitCode;
    EXPECT_TRUE(boxes->texts().isEmpty()) << test.exitCode;
    EXPECT_TRUE(LoggedEntries().last().contains(QStringLiteral("cannot start (exit code %1)").arg(test.exitCode)))
        << JoinedLines(LoggedEntries());
  }
}

}  // namespace
}  // namespace vintra
