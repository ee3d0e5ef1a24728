#include "app/master_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <thread>

#include "base/error.h"
#include "base/messages.h"
#include "base/threads.h"
#include "gui/launcher_fixture.h"
#include "gui/page_script.h"
#include "remote/remote_resource_manager.h"
#include "service/running_service.h"
#include "support/logged_entries.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

using MasterFormTest = LauncherFixture;

TEST_F(MasterFormTest, IsABorderlessSplashWithTheProgramVersion) {
  EXPECT_EQ(master_->size(), QSize(600, 300));
  EXPECT_TRUE(master_->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(master_->windowTitle(), "MasterForm");
  EXPECT_EQ(master_->Version(), "v3.0.18");
  EXPECT_EQ(master_->FormCount(), 0);
  EXPECT_EQ(master_->NoticeOwnerWindow(), master_.get());
}

// A step queued to the UI thread raises: the error is logged with where it surfaced, the user
// sees the unexpected-error message, and the process ends with code 0.
TEST_F(MasterFormTest, ExceptionInAQueuedStepEndsWithTheUnexpectedErrorMessage) {
  std::thread([] { runOnUi([] { throw FileError("disk full"); }); }).join();

  ASSERT_TRUE(ProcessEventsUntil([&] { return !exitCodes_.empty(); }));
  EXPECT_EQ(exitCodes_, std::vector<int>{0});
  EXPECT_EQ(boxes_->shown(),
            (std::deque<ShownBox>{{"information", MsgUnexpectedError, "Vintra 2022"}}));
  EXPECT_TRUE(LoggedEntries().contains(
      "Unhandled Error in vintra::GuardedApplication: FileError: disk full, trace: "))
      << JoinedLines(LoggedEntries());
}

// An error at the splash's first show comes before the program's event loop runs; the exit it asks
// for still ends the loop as soon as it starts.
TEST(MasterFormExitTest, AnExitAskedForBeforeTheEventLoopRunsEndsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TMasterForm::QuitEventLoop(8);
        std::exit(QApplication::exec());
      },
      testing::ExitedWithCode(8), "");
}

TEST_F(MasterFormTest, StartUpWithTheServiceStoppedShowsConnectFailedAndLogsErr03) {
  QTemporaryDir serviceFolder;
  service::test::RunningService service(serviceFolder.path());
  service.stop();

  master_->show();

  ASSERT_TRUE(ProcessEventsUntil([&] { return !exitCodes_.empty(); }))
      << JoinedLines(LoggedEntries());
  EXPECT_EQ(exitCodes_, std::vector<int>{0});
  EXPECT_EQ(boxes_->shown(),
            (std::deque<ShownBox>{{"information", MsgConnectFailed, "Vintra 2022"}}));
  const QStringList entries = LoggedEntries();
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const QString& entry) {
    return entry.startsWith("Err03: ");
  })) << JoinedLines(entries);
  EXPECT_EQ(master_->ToolMain(), nullptr);
}

TEST_F(MasterFormTest, StartUpAgainstTheServiceOpensTheLauncherAndHidesTheSplash) {
  QTemporaryDir serviceFolder;
  service::test::RunningService service(serviceFolder.path());

  master_->show();

  ASSERT_TRUE(ProcessEventsUntil([&] { return master_->ToolMain() != nullptr; }))
      << JoinedLines(LoggedEntries());
  TToolMain* launcher = master_->ToolMain();
  EXPECT_TRUE(launcher->isVisible());
  EXPECT_FALSE(master_->isVisible());
  EXPECT_EQ(master_->FormCount(), 1);
  EXPECT_EQ(launcher->State(), TMainState::Main);
  EXPECT_EQ(master_->NoticeOwnerWindow(), launcher);
  EXPECT_TRUE(boxes_->shown().empty());
  EXPECT_TRUE(exitCodes_.empty());

  // The dashboard, loaded while the exchange ran, got its state scripts once the launcher opened
  // with the exchange's session: its account list came (an empty one).
  QWebEnginePage* page = launcher->MainBrowser()->page();
  ASSERT_TRUE(ProcessEventsUntil(
      [&] { return page->url().path() == "/clientui/hybrid/index.html" && !page->isLoading(); }));
  EXPECT_TRUE(WaitForScriptValue(
      page, "document.body.innerText.includes('Đã lưu 0 trên tối đa')", true));
  // The dashboard is asked for once per opening.
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(300));  // a late second load
  launcher->hide();
  service.stop();
  const std::string log = service.accessLog();
  std::size_t dashboardRequests = 0;
  for (std::size_t at = log.find("/clientui/hybrid/index.html"); at != std::string::npos;
       at = log.find("/clientui/hybrid/index.html", at + 1)) {
    ++dashboardRequests;
  }
  EXPECT_EQ(dashboardRequests, 1u) << log;
}

// In normal mode the boss configurations load on the pool once the launcher shows, and the list
// then holds the service's configurations of this device's key.
TEST_F(MasterFormTest, StartUpLoadsTheBossConfigurationsAfterTheLauncherOpens) {
  QTemporaryDir serviceFolder;
  service::test::RunningService service(serviceFolder.path());
  const QString key = service.store().keyForDevice(os_->deviceId());
  service.store().saveBossConfig(key, {"A", "first", {"124"}});

  master_->show();

  ASSERT_TRUE(ProcessEventsUntil([&] {
    return TRemoteResourceManager::Instance().BossConfigList().size() == 1;
  })) << JoinedLines(LoggedEntries());
  EXPECT_NE(master_->ToolMain(), nullptr);
  EXPECT_EQ(TRemoteResourceManager::Instance().BossConfigList().dump(),
            R"([{"id":"A","name":"first","buffs":["124"]}])");
  master_->ToolMain()->hide();
  service.stop();
  // The service's log masks the key.
  EXPECT_NE(service.accessLog().find(R"("method":"GET","path":"/api/autoboss/{key}")"),
            std::string::npos)
      << service.accessLog();
  TRemoteResourceManager::Instance().WithBossConfigs(
      [](BossConfigMap& configs) { configs.clear(); });
}

}  // namespace
}  // namespace vintra
