#include "launcher/login_zing_extension.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThreadPool>
#include <thread>

#include "login/login_fixture.h"
#include "login/zing_api_result.h"
#include "storage/account_config.h"
#include "storage/data_paths.h"
#include "support/recording_launcher_pages.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

class LoginZingExtensionTest : public LoginFixture {
 protected:
  // Calls the method from a thread of its own, as the script bridge does, then lets every task
  // and UI step that it started run.
  static void fromBridge(const std::function<void()>& call) {
    std::thread bridge(call);
    bridge.join();
    QThreadPool::globalInstance()->waitForDone();
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(50));
  }
};

TEST_F(LoginZingExtensionTest, EachResultLeadsToItsPageAndMessage) {
  struct Case {
    const char* username;
    const char* target;  // where the login ends on the ID host
    int save;
    QStringList calls;
    QStringList texts;
  };
  const Case cases[] = {
      {"Player01", "/login-game?mess=succ", 0, {"LoadServerSelector()"}, {}},
      {"Player01",
       "/login-game?err=2005",
       1,
       {"LoadGunnyLoginForm(2005, Player01, -1)"},
       {ZingResultMessage(TZingAPIResult::CaptchaRequired)}},
      {"Player01",
       "/login-game?err=77",
       0,
       {"LoadGunnyLoginForm(0, Player01, 0)"},
       {ZingResultMessage(TZingAPIResult::Unknown)}},
      {"Player01", "/login-game?err=2001", 1, {}, {ZingResultMessage(TZingAPIResult::WrongLogin)}},
      {"", "/login-game?mess=succ", 1, {}, {ZingResultMessage(TZingAPIResult::EmptyLogin)}},
  };
  for (const Case& c : cases) {
    RecordingLauncherPages pages(TMainState::LoginZing);
    TLoginZingExtension extension(pages);
    ScopedMessageBoxes boxes;
    hosts_.redirectLoginTo(c.target, {"zsid=s1"});
    fromBridge([&] { extension.login(c.username, "pw", "", c.save); });
    EXPECT_EQ(pages.calls(), c.calls) << c.target;
    EXPECT_EQ(boxes->texts(), c.texts) << c.target;
    EXPECT_TRUE(pages.onUiThread());
  }
  EXPECT_EQ(ZingUsername, "player01");
}

// The player went back to the dashboard while the publisher was still answering.
TEST_F(LoginZingExtensionTest, AResultAfterThePlayerLeftChangesNoPageAndShowsNothing) {
  for (const char* target :
       {"/login-game?mess=succ", "/login-game?err=2001", "/login-game?err=2005"}) {
    RecordingLauncherPages pages(TMainState::LoginZing);
    TLoginZingExtension extension(pages);
    hosts_.redirectLoginTo(target, {"zsid=s1"});
    std::thread bridge([&] { extension.login("Player01", "pw", "", 1); });
    bridge.join();
    // The result's step is queued to this thread, so it runs only after the player has left.
    pages.LoadDashboard();
    QThreadPool::globalInstance()->waitForDone();
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(50));

    EXPECT_EQ(pages.calls(), QStringList{"LoadDashboard()"}) << target;
    EXPECT_TRUE(boxes_->shown().empty()) << target;
    EXPECT_EQ(ZingUsername, "before") << target;
  }
  EXPECT_TRUE(QFile::exists(AccountFilePath(EncodedAccountName("player01"))))
      << "the account that logged in is saved all the same";
}

TEST_F(LoginZingExtensionTest, LoginOutsideTheLoginPageDoesNothing) {
  for (const TMainState state :
       {TMainState::Main, TMainState::LoginClone, TMainState::ServerSelect}) {
    RecordingLauncherPages pages(state);
    TLoginZingExtension extension(pages);
    fromBridge([&] { extension.login("player01", "pw", "", 1); });
    EXPECT_TRUE(pages.calls().isEmpty());
  }
  EXPECT_TRUE(hosts_.sso.requests().empty());
  EXPECT_TRUE(boxes_->shown().empty());
}

TEST_F(LoginZingExtensionTest, GoBackLeadsToTheDashboardFromTheLoginPageOnly) {
  const std::pair<TMainState, QStringList> cases[] = {
      {TMainState::LoginZing, {"LoadDashboard()"}},
      {TMainState::Main, {}},
      {TMainState::LoginClone, {}},
      {TMainState::ServerSelect, {}},
  };
  for (const auto& [state, calls] : cases) {
    RecordingLauncherPages pages(state);
    TLoginZingExtension extension(pages);
    fromBridge([&] { extension.goBack(); });
    EXPECT_EQ(pages.calls(), calls) << static_cast<int>(state);
    EXPECT_TRUE(pages.onUiThread());
  }
}

}  // namespace
}  // namespace vintra
