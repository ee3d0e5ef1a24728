/*
 * Checks what each outcome of start-up does to the windows, the message boxes, the updater and the
 * log. Most tests pass an outcome straight to ApplyStartupOutcome and look at the recorded effects
 * as soon as it returns; the last one goes through StartStartupSequence and has to run the event
 * loop until the outcome arrives. The callbacks from windows() write into the fixture's
 * launcherOpened_ and quits_, so they must not be called after the test ends.
 */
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
            [this](const QString& content) { quits_.append(content); },
            [this] { quits_.append("(quit without a message)"); }};
  }

  ScopedOsServices os_;
  ScopedMessageBoxes boxes_;
  ScopedShell shell_;
  int launcherOpened_ = 0;
  QStringList quits_;  // the messages of NotiAndQuit, in order
};

TEST_F(StartupSequenceTest, GoingOnOpensTheLauncherAndNothingElse) {
  ApplyStartupOutcome(StartupGoOn{}, windows());
  EXPECT_EQ(launcherOpened_, 1);
  EXPECT_TRUE(quits_.isEmpty());
  EXPECT_TRUE(boxes_->shown().empty());
  EXPECT_TRUE(shell_->elevated().isEmpty());
}

// Only an updater that has started may leave the splash on screen; every other way ends.
TEST_F(StartupSequenceTest, UpdatePromptEndsTheProcessUnlessTheUpdaterTakesOver) {
  const QString updater = QCoreApplication::applicationDirPath() + "/updater.sh";
  // Yes with a working updater starts it and quits nothing. Yes with a failing one still records
  // the attempt, then quits with MsgUpdaterFailed. No starts no program and quits without a
  // message.
  const struct {
    bool yes;
    bool updaterStarts;
    QStringList elevated;
    QStringList quits;
  } cases[] = {
      {true, true, {updater}, {}},
      {true, false, {updater}, {MsgUpdaterFailed}},
      {false, true, {}, {"(quit without a message)"}},
  };
  for (const auto& c : cases) {
    // New fakes for each case keep its boxes and programs apart from the last one's; quits_
    // belongs to the fixture and is cleared by hand.
    ScopedMessageBoxes boxes;
    ScopedShell shell;
    quits_.clear();
    boxes->queueAnswer(c.yes);
    if (!c.updaterStarts) shell->failToStartPrograms();
    ApplyStartupOutcome(StartupUpdateRequired{}, windows());

    EXPECT_EQ(boxes->shown(), (std::deque<ShownBox>{{"confirm", MsgUpdateRequired, {}}}));
    EXPECT_EQ(shell->elevated(), c.elevated);
    EXPECT_EQ(quits_, c.quits);
  }
  EXPECT_EQ(launcherOpened_, 0);
  EXPECT_TRUE(MsgUpdateRequired.contains(QStringLiteral("Tool sẽ được tự động cập nhật")));
}

TEST_F(StartupSequenceTest, FailureLogsErr03AndTellsWhetherTheServiceWasUnreachable) {
  ApplyStartupOutcome(StartupFailure{"ConnectError", "Connection refused", true}, windows());
  ApplyStartupOutcome(StartupFailure{"JsonLookupError", "no session", false}, windows());
  // The flag alone picks the message: true gives MsgConnectFailed, false MsgInvalidData. The
  // error's kind and text appear only in the log.
  EXPECT_EQ(quits_, (QStringList{MsgConnectFailed, MsgInvalidData}));
  EXPECT_EQ(launcherOpened_, 0);
  EXPECT_EQ(JoinedLines(LoggedEntries()),
            "Err03: ConnectError: Connection refused\n"
            "Err03: JsonLookupError: no session");
}

// The exchange runs on a pool thread, its outcome on the UI thread, and the day-old log files go.
TEST_F(StartupSequenceTest, RunsTheExchangeInThePoolAndCleansOldLogs) {
  const QString oldLog =
      QDir(os_->dataFolder()).filePath("logs-0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.txt");
  {
    QFile file(oldLog);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The time can be set only while the file is open, and the block closes the file before the
    // sequence runs.
    file.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime);
  }
  // Starts as true, the failing value, so an exchange that never ran cannot pass; atomic because a
  // pool thread writes it.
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

  // Waits for both effects, since neither is known to come first.
  ASSERT_TRUE(ProcessEventsUntil([&] { return launcherOpened_ == 1 && !QFile::exists(oldLog); }));
  EXPECT_FALSE(exchangeOnUiThread);
  EXPECT_TRUE(openedOnUiThread);
}

}  // namespace
}  // namespace vintra
