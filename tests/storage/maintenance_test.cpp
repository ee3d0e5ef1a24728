/*
 * Checks the clean-up routines by building small file trees, running one routine and comparing
 * both what is left on disk and what was logged. Files get a chosen change time, because the
 * clean-up of old logs depends on name and age. The folder routines log a "Begin" entry first,
 * even when there is nothing to delete, and then one entry for each thing they delete. The browser
 * cache routine works on a recording object instead, which shows the order of its calls.
 */
#include "storage/maintenance.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "support/fake_os_services.h"
#include "support/logged_entries.h"
#include "support/recording_browser_data.h"

namespace vintra {
namespace {

// Both units are in seconds, as makeFile takes them, whereas CleanTrash takes minutes: kDay is
// 86400 seconds, or 1440 minutes.
constexpr qint64 kMinute = 60;
constexpr qint64 kDay = 1440 * kMinute;

// Each test works in a fresh temporary folder and logs into the fake's own data folder.
class MaintenanceTest : public testing::Test {
 protected:
  QString path(const QString& relative) const { return root_.path() + '/' + relative; }
  bool exists(const QString& relative) const { return QFileInfo::exists(path(relative)); }

  // Creates the file and its folders; its last change lies `ageSeconds` in the past (negative:
  // in the future).
  void makeFile(const QString& relative, qint64 ageSeconds = 0) {
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path(relative)).absolutePath()));
    QFile file(path(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("content");
    ASSERT_TRUE(file.flush());  // a later write would move the time set below
    // The sign is turned round: an age of 60 sets the time one minute back, an age of -60 one
    // minute ahead.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                 QFileDevice::FileModificationTime));
  }
  void makeFolder(const QString& relative) { ASSERT_TRUE(QDir().mkpath(path(relative))); }

  // The log entries after the first, sorted: the order of a folder listing is not part of the
  // behaviour.
  static QStringList sortedEntriesAfterFirst(QStringList entries) {
    // The list must not be empty here, so callers assert that before they pass it in.
    entries.removeFirst();
    entries.sort();
    return entries;
  }

  ScopedOsServices os_;
  QTemporaryDir root_;
};

// --- CleanTrash -----------------------------------------------------------------------------

struct TrashCase {
  const char* name;
  qint64 ageSeconds;
  bool deleted;
};

TEST_F(MaintenanceTest, CleanTrashDeletesOnlyLogNamesAtLeastTheGivenMinutesAway) {
  // The limit is 86400 seconds. The first file is 86370 seconds old and so has 30 seconds to spare
  // while the test runs. Ages of past files only grow, so exactly 1440 minutes will do for the
  // second. Future times come closer instead, which is why the third starts 30 seconds beyond the
  // limit.
  const TrashCase cases[] = {
      // Whole minutes count: 1439½ minutes is 1439.
      {"logs-00000001-4E5F-6071-8293-A4B5C6D7E8F9.txt", 1439 * kMinute + 30, false},
      {"logs-00000002-4E5F-6071-8293-A4B5C6D7E8F9.txt", 1440 * kMinute, true},
      // The distance counts in both directions.
      {"logs-00000003-4E5F-6071-8293-A4B5C6D7E8F9.txt", -(1440 * kMinute + 30), true},
      {"logs-00000004-4E5F-6071-8293-A4B5C6D7E8F9.txt", -(1439 * kMinute + 30), false},
      // Any letters and digits in the groups, and any character before "txt".
      {"logs-zzzzzzzz-yyyy-xxxx-wwww-vvvvvvvvvvvv.txt", 2 * kDay, true},
      {"logs-00000005-4E5F-6071-8293-A4B5C6D7E8F9_txt", 2 * kDay, true},
      // Not log names.
      {"logs-00000006-4E5F-6071-8293-A4B5C6D7E8F9txt", 2 * kDay, false},
      {"logs-0000007-4E5F-6071-8293-A4B5C6D7E8F9.txt", 2 * kDay, false},
      {"logs-00000008-4E5F-6071-8293-A4B5C6D7E8F90.txt", 2 * kDay, false},
      {"logs-00000009-4E5F-6071-8293-A4B5C6D7E8-9.txt", 2 * kDay, false},
      {"Logs-00000010-4E5F-6071-8293-A4B5C6D7E8F9.txt", 2 * kDay, false},
      {"logs-00000011-4E5F-6071-8293-A4B5C6D7E8F9.TXT", 2 * kDay, false},
      {"logs-00000012-4E5F-6071-8293-A4B5C6D7E8F9.txt.bak", 2 * kDay, false},
      {"old-00000013-4E5F-6071-8293-A4B5C6D7E8F9.txt", 2 * kDay, false},
  };
  for (const TrashCase& trash : cases) makeFile(trash.name, trash.ageSeconds);

  CleanTrash(root_.path(), 1440);

  QStringList expectedDeletions;
  for (const TrashCase& trash : cases) {
    SCOPED_TRACE(trash.name);
    EXPECT_EQ(exists(trash.name), !trash.deleted);
    // The expected log is built from the same table, so a deletion without an entry fails, and so
    // does an entry without a deletion.
    if (trash.deleted) expectedDeletions.append("delete file: " + path(trash.name));
  }
  const QStringList entries = LoggedEntries();
  ASSERT_FALSE(entries.isEmpty());
  EXPECT_EQ(entries.first(), "Begin Clean Tool Logs");
  expectedDeletions.sort();
  EXPECT_EQ(JoinedLines(sortedEntriesAfterFirst(entries)), JoinedLines(expectedDeletions));
}

TEST_F(MaintenanceTest, CleanTrashNeverLooksIntoSubfoldersNorDeletesFolders) {
  const QString logName = "logs-0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.txt";
  makeFile(logName);
  makeFile("sub/" + logName);
  // This folder's own name fits the log pattern, so only its being a folder keeps it from
  // deletion.
  makeFile("logs-11111111-2222-3333-4444-555555555555.txt/inside.txt");

  CleanTrash(root_.path(), 0);  // every log name qualifies, whatever its age

  EXPECT_FALSE(exists(logName));
  EXPECT_TRUE(exists("sub/" + logName));
  EXPECT_TRUE(exists("logs-11111111-2222-3333-4444-555555555555.txt/inside.txt"));
}

TEST_F(MaintenanceTest, CleanTrashOfAMissingFolderOnlyLogsItsStart) {
  EXPECT_NO_THROW(CleanTrash(path("missing"), 0));

  EXPECT_FALSE(exists("missing"));
  EXPECT_EQ(JoinedLines(LoggedEntries()), "Begin Clean Tool Logs");
}

// --- CleanFlashCache ------------------------------------------------------------------------

TEST_F(MaintenanceTest, CleanFlashCacheWithoutTheAdobeFolderTouchesNothing) {
  makeFile(".macromedia/Flash_Player/#SharedObjects/ABCD/game.sol");
  makeFile(".macromedia/Flash_Player/mms.cfg");
  // This file makes .adobe exist, so it is the absence of Flash_Player inside it that stops the
  // whole clean-up, the .macromedia part included.
  makeFile(".adobe/other.txt");

  CleanFlashCache(root_.path());

  EXPECT_TRUE(exists(".macromedia/Flash_Player/#SharedObjects/ABCD/game.sol"));
  EXPECT_TRUE(exists(".macromedia/Flash_Player/mms.cfg"));
  EXPECT_TRUE(exists(".adobe/other.txt"));
  EXPECT_EQ(JoinedLines(LoggedEntries()), "Begin Clean Flash Cache");
}

TEST_F(MaintenanceTest, CleanFlashCacheEmptiesTheAdobeFolderAndKeepsTheFolderItself) {
  makeFile(".adobe/Flash_Player/AssetCache/ABCD/framework.swz");
  makeFolder(".adobe/Flash_Player/Empty");
  makeFile(".adobe/Flash_Player/top.dat");
  makeFile(".adobe/Flash_Player/.hidden");
  makeFile(".adobe/other.txt");

  CleanFlashCache(root_.path());

  // Hidden must be asked for, or a surviving .hidden file would not count and the folder would
  // still pass as empty.
  EXPECT_TRUE(QDir(path(".adobe/Flash_Player"))
                  .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  EXPECT_TRUE(exists(".adobe/other.txt"));
  const QStringList entries = LoggedEntries();
  ASSERT_FALSE(entries.isEmpty());
  EXPECT_EQ(entries.first(), "Begin Clean Flash Cache");
  // Only direct children are logged: AssetCache goes with all it holds under a single entry, with
  // none for ABCD or framework.swz. The expected lines stand in sorted order already, so they can
  // be compared as they are.
  EXPECT_EQ(JoinedLines(sortedEntriesAfterFirst(entries)),
            JoinedLines({"delete directory: " + path(".adobe/Flash_Player/AssetCache"),
                         "delete directory: " + path(".adobe/Flash_Player/Empty"),
                         "delete file: " + path(".adobe/Flash_Player/.hidden"),
                         "delete file: " + path(".adobe/Flash_Player/top.dat")}));
}

TEST_F(MaintenanceTest, CleanFlashCacheKeepsOnlyThePlayersSettingsFoldersInMacromedia) {
  // Without this file the Adobe folder would be missing, and the routine would leave .macromedia
  // alone, as the test above shows.
  makeFile(".adobe/Flash_Player/top.dat");
  makeFile(".macromedia/Flash_Player/macromedia.com/support/flashplayer/sys/settings.sol");
  makeFile(".macromedia/Flash_Player/cdn.macromedia.com/kept.sol");  // the path contains the name
  makeFile(".macromedia/Flash_Player/Macromedia.com/game.sol");      // the test is case-sensitive
  makeFile(".macromedia/Flash_Player/#SharedObjects/ABCD/game.sol");
  makeFile(".macromedia/Flash_Player/mms.cfg");

  CleanFlashCache(root_.path());

  EXPECT_FALSE(exists(".adobe/Flash_Player/top.dat"));
  EXPECT_TRUE(
      exists(".macromedia/Flash_Player/macromedia.com/support/flashplayer/sys/settings.sol"));
  EXPECT_TRUE(exists(".macromedia/Flash_Player/cdn.macromedia.com/kept.sol"));
  // The folder itself must go, not just its file: the capital M keeps its path from matching the
  // lower-case name.
  EXPECT_FALSE(exists(".macromedia/Flash_Player/Macromedia.com"));
  EXPECT_FALSE(exists(".macromedia/Flash_Player/#SharedObjects"));
  EXPECT_FALSE(exists(".macromedia/Flash_Player/mms.cfg"));
  EXPECT_TRUE(exists(".macromedia/Flash_Player"));
  const QStringList entries = LoggedEntries();
  EXPECT_TRUE(entries.contains("delete file: " + path(".macromedia/Flash_Player/mms.cfg")));
  // A kept folder must not be reported as deleted either.
  EXPECT_FALSE(
      entries.contains("delete directory: " + path(".macromedia/Flash_Player/macromedia.com")));
}

// --- CleanIECache ---------------------------------------------------------------------------

TEST_F(MaintenanceTest, CleanIECacheClearsTheHttpCacheThenTheCookiesAndLogsNothing) {
  ScopedBrowserData browser;

  CleanIECache();

  EXPECT_EQ(JoinedLines(browser->calls()), "clearHttpCache\nclearCookies");
  EXPECT_EQ(JoinedLines(LoggedEntries()), "");
}

TEST_F(MaintenanceTest, CleanIECacheClearsTheCookiesEvenWhenTheCacheFails) {
  ScopedBrowserData browser;
  // Failure is switched on before the call. No exception may get out, and the recorded calls show
  // that the cookies are still tried after the cache.
  browser->setFailing(true);

  EXPECT_NO_THROW(CleanIECache());

  EXPECT_EQ(JoinedLines(browser->calls()), "clearHttpCache\nclearCookies");
}

// --- CleanBrowserData -----------------------------------------------------------------------

TEST_F(MaintenanceTest, CleanBrowserDataDeletesOnlyTheProfileFolder) {
  makeFile("EBWebView/Default/Cookies");
  makeFile("logs-0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.txt");

  CleanBrowserData(root_.path());

  EXPECT_FALSE(exists("EBWebView"));
  EXPECT_TRUE(exists("logs-0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.txt"));
  // The profile folder is logged once as a whole, with no entries for the files in it.
  EXPECT_EQ(JoinedLines(LoggedEntries()),
            JoinedLines({"Begin Clean Browser Data", "delete directory: " + path("EBWebView")}));
}

TEST_F(MaintenanceTest, CleanBrowserDataWithoutAProfileFolderOnlyLogsItsStart) {
  EXPECT_NO_THROW(CleanBrowserData(path("missing")));

  EXPECT_EQ(JoinedLines(LoggedEntries()), "Begin Clean Browser Data");
}

}  // namespace
}  // namespace vintra
