#include "launcher/clean_command.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/fake_os_services.h"
#include "support/recording_browser_data.h"

namespace vintra {
namespace {

void MakeFile(const QString& path, int ageMinutes) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60LL * ageMinutes),
                               QFileDevice::FileModificationTime));
}

// The Flash player's data lives in the home folder, so the test gives the process a home of its
// own for its duration.
class CleanCommandTest : public testing::Test {
 protected:
  void SetUp() override { qputenv("HOME", home_.path().toUtf8()); }
  void TearDown() override { qputenv("HOME", previousHome_); }

  QByteArray previousHome_ = qgetenv("HOME");
  QTemporaryDir home_;
  ScopedOsServices os_;
  ScopedBrowserData browser_;
};

TEST_F(CleanCommandTest, ClearsBrowserDataHourOldLogsAndFlashData) {
  const QString logName = "logs-0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F%1.txt";
  const QString hourOld = QDir(os_->dataFolder()).filePath(logName.arg(1));
  const QString recent = QDir(os_->dataFolder()).filePath(logName.arg(2));
  const QString flashData = home_.filePath(".adobe/Flash_Player/AssetCache/x.swz");
  MakeFile(hourOld, 61);
  MakeFile(recent, 5);
  MakeFile(flashData, 0);

  RunCleanCommand();

  EXPECT_EQ(browser_->calls(), QStringList({"clearHttpCache", "clearCookies"}));
  EXPECT_FALSE(QFile::exists(hourOld));
  EXPECT_TRUE(QFile::exists(recent));
  EXPECT_FALSE(QFile::exists(flashData));
}

}  // namespace
}  // namespace vintra
