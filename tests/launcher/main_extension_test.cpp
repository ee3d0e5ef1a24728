#include "launcher/main_extension.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>
#include <thread>

#include "page_globals/launcher_script_table.h"
#include "script/script_dispatcher.h"
#include "storage/account_config.h"
#include "storage/data_paths.h"
#include "storage/resource_manager.h"
#include "support/fake_os_services.h"
#include "support/fake_vintra_service.h"
#include "support/https_test_server.h"
#include "support/recording_auto_play_windows.h"
#include "support/recording_launcher_pages.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

class MainExtensionTest : public testing::Test {
 protected:
  MainExtensionTest() { TResourceManager::Instance().ToolConfig()->ClearAccounts(); }
  ~MainExtensionTest() override { TResourceManager::Instance().ToolConfig()->ClearAccounts(); }

  // Makes the call from another thread, as the script bridge does, then lets the UI thread run
  // what it queued until `expected` operations are recorded.
  void callFromBridgeThread(const std::function<void(TMainExtension&)>& call,
                            qsizetype expected = 1) {
    std::thread bridge([&] { call(extension_); });
    bridge.join();
    ProcessEventsUntil([&] { return pages_.calls().size() >= expected; },
                       std::chrono::seconds(expected == 0 ? 0 : 10));
  }

  ScopedOsServices os_;
  RecordingLauncherPages pages_;
  TMainExtension extension_{pages_};
};

struct MainCall {
  const char* name;
  std::function<void(TMainExtension&)> call;
  const char* operation;  // what it queues on the dashboard
};

const MainCall kMainCalls[] = {
    {"loginGunny", [](TMainExtension& e) { e.loginGunny(); }, "LoadGunnyLoginForm(0, , true)"},
    {"loginClone", [](TMainExtension& e) { e.loginClone(); }, "LoadLoginCloneForm()"},
    {"selectServer", [](TMainExtension& e) { e.selectServer("Player.01"); },
     "EnterGameFromLocal(Player.01)"},
};

TEST_F(MainExtensionTest, OnTheDashboardEachMethodQueuesItsPageOperationToTheUiThread) {
  for (const MainCall& c : kMainCalls) {
    SCOPED_TRACE(c.name);
    const qsizetype before = pages_.calls().size();
    callFromBridgeThread(c.call, before + 1);
    ASSERT_EQ(pages_.calls().size(), before + 1);
    EXPECT_EQ(pages_.calls().last(), c.operation);
  }
  EXPECT_TRUE(pages_.onUiThread());
}

TEST_F(MainExtensionTest, OnAnyOtherPageEveryMethodDoesNothing) {
  FakeVintraService service;
  for (const TMainState state :
       {TMainState::LoginZing, TMainState::LoginClone, TMainState::ServerSelect}) {
    pages_.setState(state);
    for (const MainCall& c : kMainCalls) callFromBridgeThread(c.call, 0);
    callFromBridgeThread([](TMainExtension& e) { e.removeAccount("player"); }, 0);
  }
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(100));

  EXPECT_TRUE(pages_.calls().isEmpty());
  EXPECT_TRUE(service.envelopes("/api/zusername/remove").empty());
  EXPECT_FALSE(QFileInfo::exists(AccountFilePath(EncodedAccountName("player"))));
}

TEST_F(MainExtensionTest, EachRowOfTheScriptTableRunsTheMethodOfItsName) {
  TLoginZingExtension loginZingApp(pages_);
  TGameServerExtension serverApp(pages_);
  RecordingAutoPlayWindows windows;
  TAutoCloneExtension autoCloneApp(windows);
  TWorldBossConfigExtension bossApp;
  const ScriptDispatcher dispatcher(
      LauncherScriptTable(extension_, loginZingApp, autoCloneApp, serverApp, bossApp));
  const struct {
    const char* method;
    QJsonArray arguments;
    const char* operation;
  } cases[] = {
      {"loginGunny", {}, "LoadGunnyLoginForm(0, , true)"},
      {"loginClone", {}, "LoadLoginCloneForm()"},
      {"selectServer", {"abc"}, "EnterGameFromLocal(abc)"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(dispatcher.dispatch("mainApp", c.method, c.arguments));
    EXPECT_EQ(pages_.calls().last(), c.operation);
  }
}

TEST_F(MainExtensionTest, RemoveAccountReportsToTheServiceThenEmptiesTheCookiesAndReloads) {
  FakeVintraService service;
  const auto saved = TAccountConfig::Load("Player");
  saved->SetCookies({"a=1", "b=2"});
  saved->SetBossGoodsAmount(12);
  saved->Save();

  bool reportedBeforeReturning = false;
  callFromBridgeThread([&](TMainExtension& e) {
    e.removeAccount("Player");
    reportedBeforeReturning = service.envelopes("/api/zusername/remove").size() == 1;
  });

  EXPECT_TRUE(reportedBeforeReturning) << "the service report runs on the calling thread";
  EXPECT_EQ(service.envelopes("/api/zusername/remove")[0]["z_acc"], "Player");
  EXPECT_EQ(pages_.calls(), QStringList{"LoadDashboard()"});
  EXPECT_TRUE(pages_.onUiThread());
  const auto reread = TAccountConfig::Load("player");
  EXPECT_TRUE(reread->Cookies().isEmpty());
  EXPECT_EQ(reread->BossGoodsAmount(), 12) << "only the cookies are emptied";
}

TEST_F(MainExtensionTest, RemoveAccountWithoutAFileWritesADefaultAccountEvenWhenTheServiceIsDown) {
  ProcessValues values = DefaultProcessValues();
  values.ApiBaseUrl = ClosedLoopbackOrigin();
  SetProcessValues(values);

  callFromBridgeThread([](TMainExtension& e) { e.removeAccount("Newcomer"); });
  SetProcessValues(DefaultProcessValues());

  EXPECT_EQ(pages_.calls(), QStringList{"LoadDashboard()"});
  ASSERT_TRUE(QFileInfo::exists(AccountFilePath(EncodedAccountName("Newcomer"))));
  const auto written = TAccountConfig::Load("Newcomer");
  EXPECT_EQ(written->Username(), "Newcomer");
  EXPECT_TRUE(written->Cookies().isEmpty());
  EXPECT_EQ(written->BossGoodsAmount(), 9999);
}

}  // namespace
}  // namespace vintra
