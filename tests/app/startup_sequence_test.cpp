#include "app/startup_sequence.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>
#include <atomic>

#include "base/messages.h"
#include "support/fake_message_boxes.h"
#include "support/fake_os_services.h"
#include "support/logged_entries.h"
#include "support/recording_shell.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

// Records what the sequence asked of the windows.
class StartupSequenceTest : public testing::Test {
 protected:
  StartupWindows windows() {
    return {[this] { ++launcherOpened_; },
            [this](const QString& content) { quits_.append(content); }};
  }

  ScopedOsServices os_;
  ScopedMessageBoxes boxes_;
  ScopedShell shell_;
  int launcherOpened_ = 0;
  QStringList quits_;
};

TEST_F(StartupSequenceTest, GoingOnOpensTheLauncherAndNothingElse) {
  ApplyStartupOutcome(StartupGoOn{}, windows());
  EXPECT_EQ(launcherOpened_, 1);
  EXPECT_TRUE(quits_.isEmpty());
  EXPECT_TRUE(boxes_->shown().empty());
  EXPECT_TRUE(shell_->elevated().isEmpty());
}

TEST_F(StartupSequenceTest, UpdatePromptStartsTheUpdaterOnlyOnYes) {
  for (const bool yes : {true, false}) {
    ScopedMessageBoxes boxes;
    ScopedShell shell;
    boxes->queueAnswer(yes);
    ApplyStartupOutcome(StartupUpdateRequired{}, windows());

    EXPECT_EQ(boxes->shown(), (std::deque<ShownBox>{{"confirm", MsgUpdateRequired, {}}}));
    EXPECT_EQ(
        shell->elevated(),
        yes ? QStringList{QCoreApplication::applicationDirPath() + "/updater.sh"} : QStringList{});
  }
  EXPECT_EQ(launcherOpened_, 0);
  EXPECT_TRUE(quits_.isEmpty());
}

TEST_F(StartupSequenceTest, FailureLogsErr03AndQuitsWithInvalidData) {
  ApplyStartupOutcome(StartupFailure{"HttpTransportError", "Connection refused"}, windows());
  EXPECT_EQ(quits_, QStringList{MsgInvalidData});
  EXPECT_EQ(launcherOpened_, 0);
  EXPECT_TRUE(LoggedEntries().contains("Err03: HttpTransportError: Connection refused"));
}

// The exchange runs on a pool thread, its outcome on the UI thread, and the day-old log files go.
TEST_F(StartupSequenceTest, RunsTheExchangeInThePoolAndCleansOldLogs) {
  const QString oldLog =
      QDir(os_->dataFolder()).filePath("logs-0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.txt");
  {
    QFile file(oldLog);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime);
  }
  std::atomic<bool> exchangeOnUiThread{true};
  StartupWindows recording = windows();
  bool openedOnUiThread = false;
  recording.openLauncher = [&] {
    openedOnUiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    ++launcherOpened_;
  };

  StartStartupSequence(recording, [&]() -> StartupOutcome {
    exchangeOnUiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    return StartupGoOn{};
  });

  ASSERT_TRUE(ProcessEventsUntil([&] { return launcherOpened_ == 1 && !QFile::exists(oldLog); }));
  EXPECT_FALSE(exchangeOnUiThread);
  EXPECT_TRUE(openedOnUiThread);
}

}  // namespace
}  // namespace vintra
