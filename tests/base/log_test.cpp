/*
 * Checks the log from entry to file: an entry is enciphered into one Base64 line, appended to a
 * file in the data folder, and echoed to standard output when the debug switch is given. Writing
 * happens on the UI thread, so entries from a pool thread wait in the event queue until events are
 * processed. The fixture reads the file back and deciphers it, so the tests compare plain entries.
 * Failures to write must not reach the caller.
 */
#include "base/log.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThreadPool>

#include "base/command_line.h"
#include "base/settings.h"
#include "base/threads.h"
#include "codec/text_cipher.h"
#include "storage/log_file.h"
#include "support/fake_os_services.h"
#include "support/file_modes.h"

namespace vintra {
namespace {

// Each test logs into its own temporary data folder, with a command line of its choosing.
class LogTest : public testing::Test {
 protected:
  // A command line without the debug switch keeps entries from being echoed, unless a test sets
  // its own.
  LogTest() { SetRawCommandLine({QStringLiteral("vintra")}); }
  ~LogTest() override {
    // Steps still queued must not write into the next test's folder.
    QCoreApplication::processEvents();
    SetRawCommandLine({savedCommandLine_});
  }

  QString dataFolder() { return os_->dataFolder(); }

  // The deciphered entries of the log file. Every line must be Base64 and end with CR LF.
  QStringList loggedEntries() {
    QFile file(LogFilePath());
    // A log file that does not exist or cannot be opened gives an empty list, not a failure.
    if (!file.open(QIODevice::ReadOnly)) {
      return {};
    }
    const QString content = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(content.endsWith(QStringLiteral("\r\n")));
    QStringList lines = content.split(QStringLiteral("\r\n"));
    // Splitting after the final CR LF leaves an empty last piece, which is not an entry.
    lines.removeLast();
    static const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/]+={0,2}$"));
    QStringList entries;
    for (const QString& line : lines) {
      EXPECT_TRUE(base64.match(line).hasMatch()) << line.toStdString();
      entries.append(DecryptText(line, Settings::instance().logPair()));
    }
    return entries;
  }

 private:
  QString savedCommandLine_ = RawCommandLine();
  // Members are destroyed after the destructor's body has run, so the temporary folder is still in
  // place while the queued steps are processed there.
  ScopedOsServices os_;
};

TEST_F(LogTest, PlainAndFormattedEntriesGiveOneEncipheredLineEach) {
  VtLog(QStringLiteral("abc"));
  VtLogFormat(QStringLiteral("%s"), "abc");

  // VtLogFormat adds CR LF to the entry before it is enciphered, so the line break comes back on
  // deciphering; VtLog enciphers the text alone.
  EXPECT_EQ(loggedEntries(), (QStringList{"abc", "abc\r\n"}));
  const QFileInfo file(LogFilePath());
  EXPECT_EQ(file.absolutePath(), dataFolder());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^logs-[0-9A-F-]{36}\\.txt$"))
                  .match(file.fileName())
                  .hasMatch())
      << file.fileName().toStdString();
}

TEST_F(LogTest, TheLogFileIsOwnerOnlyWhateverTheUmask) {
  // A mask of 000 takes away no permission bits, so the mode 0600 has to come from the logging
  // code itself.
  const ScopedUmask mask(000);
  VtLog(QStringLiteral("private"));
  EXPECT_EQ(PermissionBits(LogFilePath()), 0600);
}

TEST_F(LogTest, DeletedDataFolderIsRecreatedByNextEntry) {
  // The first entry creates the folder and the file, so the next one meets a path that worked
  // before and is now gone.
  VtLog(QStringLiteral("before"));
  ASSERT_TRUE(QDir(dataFolder()).removeRecursively());

  VtLog(QStringLiteral("after"));

  EXPECT_EQ(loggedEntries(), QStringList{"after"});
}

TEST_F(LogTest, EntriesThatCannotBeWrittenAreDroppedSilently) {
  // A folder where the log file should be: the file cannot be opened for appending.
  ASSERT_TRUE(QDir().mkpath(LogFilePath()));

  EXPECT_NO_THROW(VtLog(QStringLiteral("lost")));
  EXPECT_NO_THROW(VtLogFormat(QStringLiteral("lost %d"), 2));

  EXPECT_TRUE(QFileInfo(LogFilePath()).isDir());
}

TEST_F(LogTest, DataFolderThatCannotBeCreatedDropsEntriesSilently) {
  // A file where the data folder should be: the folder cannot be created.
  ASSERT_TRUE(QDir(dataFolder()).removeRecursively());
  QFile blocker(dataFolder());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();

  EXPECT_NO_THROW(VtLog(QStringLiteral("lost")));

  // The blocking file is still there and empty: it was neither replaced by a folder nor written
  // to.
  EXPECT_EQ(QFileInfo(dataFolder()).size(), 0);
  blocker.remove();
}

TEST_F(LogTest, EntriesFromPoolThreadAreWrittenOnUiThreadInQueueOrder) {
  QStringList expected;
  for (int i = 0; i < 50; ++i) {
    expected.append(QString::number(i));
  }
  // The list is captured by value, so the pool thread works on its own copy.
  runInPool([expected] {
    for (const QString& entry : expected) {
      VtLog(entry);
    }
  });
  // Waiting for the pool does not process events on this thread, so all 50 entries are queued by
  // now and none is written.
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_FALSE(QFileInfo::exists(LogFilePath())) << "written before the UI thread ran the steps";

  QCoreApplication::processEvents();

  EXPECT_EQ(loggedEntries(), expected);
}

struct EchoCase {
  const char* debugSwitch;
  const char* expectedEcho;
};

class LogEchoTest : public LogTest, public testing::WithParamInterface<EchoCase> {};

// The file gets the same entries with or without the echo.
TEST_P(LogEchoTest, EchoesEntriesToStandardOutputOnlyWithDebugSwitch) {
  SetRawCommandLine({QStringLiteral("vintra"), QString::fromUtf8(GetParam().debugSwitch)});

  // The capture has to start before the entries are logged and is ended by GetCapturedStdout,
  // which returns what was printed in between.
  testing::internal::CaptureStdout();
  VtLog(QStringLiteral("Tiếng Việt"));
  VtLogFormat(QStringLiteral("[%s] %d"), "x", 5);
  const std::string echo = testing::internal::GetCapturedStdout();

  EXPECT_EQ(echo, GetParam().expectedEcho);
  EXPECT_EQ(loggedEntries(), (QStringList{"Tiếng Việt", "[x] 5\r\n"}));
}

// On standard output both kinds of entry end with one CR LF: it is added to the plain one, while
// the formatted one already has it. A bare -sdebug without the equals sign does not turn the echo
// on.
INSTANTIATE_TEST_SUITE_P(Cases, LogEchoTest,
                         testing::Values(EchoCase{"-sdebug=1", "Tiếng Việt\r\n[x] 5\r\n"},
                                         EchoCase{"-sdebug=", "Tiếng Việt\r\n[x] 5\r\n"},
                                         EchoCase{"-sdebug", ""}));

}  // namespace
}  // namespace vintra
