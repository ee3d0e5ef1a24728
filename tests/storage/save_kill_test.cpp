// A program killed while it saves must never leave the data file or an account file empty or cut:
// the player would lose every saved login.
#include <gtest/gtest.h>
#include <signal.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <array>
#include <random>

#include "codec/json_members.h"
#include "storage/account_config.h"
#include "storage/data_file_helpers.h"

namespace vintra {
namespace {

// Several children at a time in folders of their own, so that hundreds of kills stay quick even
// when each start is slow (as under ThreadSanitizer).
constexpr int kLanes = 4;
constexpr int kRounds = 50;
constexpr int kLongestDelayMs = 30;
const QString kAccountName = QStringLiteral("Người chơi");

// The file holds a complete line: its first line deciphers to a JSON object.
testing::AssertionResult IsComplete(const QString& path) {
  if (!QFileInfo::exists(path)) return testing::AssertionFailure() << "missing";
  try {
    ParseJsonObject(test::DecipheredFirstLine(path));
    return testing::AssertionSuccess();
  } catch (const std::exception& error) {
    return testing::AssertionFailure() << QFileInfo(path).size() << " bytes: " << error.what();
  }
}

// One child's data folder and the two files it keeps saving.
struct Lane {
  Lane() {
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    const QString vintraFolder = dataHome.path() + QStringLiteral("/Vintra");
    dataFile = vintraFolder + QStringLiteral("/Data.vt");
    accountFile =
        vintraFolder + QStringLiteral("/Configs/") + EncodedAccountName(kAccountName) + ".vt";
  }

  QTemporaryDir dataHome;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  QString dataFile;
  QString accountFile;
};

TEST(SaveKillTest, KillingTheProgramWhileItSavesNeverLeavesACutFile) {
  std::array<Lane, kLanes> lanes;
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delayMs(0, kLongestDelayMs);
  for (int round = 0; round < kRounds; ++round) {
    std::array<QProcess, kLanes> children;
    for (int lane = 0; lane < kLanes; ++lane) {
      children[lane].setProcessEnvironment(lanes[lane].environment);
      children[lane].start(QStringLiteral(VINTRA_TEST_PROGRAMS_DIR "/save_loop"), {kAccountName});
    }
    // Each child says when both files have been saved once; from then on it only rewrites them.
    for (QProcess& child : children) {
      ASSERT_TRUE(child.waitForReadyRead(30000)) << child.readAllStandardError().toStdString();
    }
    for (QProcess& child : children) {
      QThread::msleep(static_cast<unsigned long>(delayMs(random)));
      ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    }
    for (int lane = 0; lane < kLanes; ++lane) {
      ASSERT_TRUE(children[lane].waitForFinished(30000));
      ASSERT_EQ(children[lane].exitStatus(), QProcess::CrashExit);
      ASSERT_TRUE(IsComplete(lanes[lane].dataFile)) << "data file, round " << round;
      ASSERT_TRUE(IsComplete(lanes[lane].accountFile)) << "account file, round " << round;
    }
  }
}

}  // namespace
}  // namespace vintra
