/*
 * Checks the manager that holds the tool configuration and the system configuration, and the
 * resource update that reports through it. Most tests put a data file in place, call Load,
 * TransferData or Save, and then look at the configuration in memory and the files in Vintra's
 * folder. Writes and update callbacks belong to the UI thread, which is the test's own thread
 * here, so work queued from other threads runs only when a test processes events. Several tests
 * rely on that to look at the state before and after the queued work.
 */
#include "storage/resource_manager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>
#include <future>

#include "base/error.h"
#include "base/threads.h"
#include "codec/md5.h"
#include "remote/game_resource_update.h"
#include "storage/account_config.h"
#include "storage/data_file_helpers.h"
#include "storage/data_paths.h"
#include "support/cli_runner.h"
#include "support/fake_os_services.h"
#include "support/file_folder.h"
#include "support/file_modes.h"
#include "support/logged_entries.h"

namespace vintra {
namespace {

using test::EncipheredLine;
using test::ReadBytes;
using test::WriteBytes;

const QString kOtherDevice = QStringLiteral("FFFFFFFF-0000-1111-2222-333333333333");

// Runs the UI thread's events until `done` holds; false when it never does.
bool ProcessEventsUntil(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(std::chrono::seconds(30));
  while (!done() && !deadline.hasExpired()) {
    // Events are handled in turns of about 10 ms at most, so both the condition and the deadline
    // are looked at often.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // Asked once more, because the last turn may have met the condition just as the time ran out.
  return done();
}

class ResourceManagerTest : public testing::Test {
 protected:
  ScopedOsServices os_;  // first: the manager reads the device id when it is made
  TResourceManager manager_;
};

TEST_F(ResourceManagerTest, FirstRunCreatesTheFolderKeepsTheFreshConfigurationAndMakesNoBackup) {
  ASSERT_TRUE(QDir(VintraFolder()).removeRecursively());
  // A configuration exists before Load is called. With no data file, Load must keep it and write
  // nothing, neither a data file nor a backup, so the folder is still empty at the end.
  const auto before = manager_.ToolConfig();
  manager_.Load();
  EXPECT_TRUE(QFileInfo(VintraFolder()).isDir());
  EXPECT_EQ(manager_.ToolConfig(), before);
  EXPECT_EQ(before->DeviceID(), os_->deviceId());
  EXPECT_TRUE(QDir(VintraFolder()).isEmpty());
}

// Other users of the machine may neither look into Vintra's folder nor list the accounts folder,
// whose file names are the accounts' names in hexadecimal.
TEST_F(ResourceManagerTest, VintrasFoldersAreOwnerOnlyWhateverTheUmaskAndNarrowedWhenWider) {
  // With a zero umask, folders made with default rights would be open to everyone, so 0700 has to
  // be set by the code itself.
  const ScopedUmask permissive(000);
  for (const bool earlierRun : {false, true}) {
    SCOPED_TRACE(earlierRun ? "folders an earlier run left 0755" : "new folders");
    ASSERT_TRUE(QDir(VintraFolder()).removeRecursively());
    if (earlierRun) {
      ASSERT_TRUE(QDir().mkpath(AccountsFolder()));
      ASSERT_TRUE(SetPermissionBits(VintraFolder(), 0755));
      ASSERT_TRUE(SetPermissionBits(AccountsFolder(), 0755));
    }

    manager_.Load();
    // Saving an account makes the accounts folder when it is missing, or comes upon the 0755 one
    // from the setup above.
    TAccountConfig::Load(QStringLiteral("name"))->Save();
    QCoreApplication::processEvents();

    EXPECT_EQ(PermissionBits(VintraFolder()), 0700);
    EXPECT_EQ(PermissionBits(AccountsFolder()), 0700);
  }
}

TEST_F(ResourceManagerTest, AnEmptyFirstLineKeepsTheConfiguration) {
  for (const QByteArray& content : {QByteArray(""), QByteArray("\r\nsecond line")}) {
    WriteBytes(DataFilePath(), content);
    const auto before = manager_.ToolConfig();
    manager_.TransferData();
    EXPECT_EQ(manager_.ToolConfig(), before) << content.toStdString();
  }
}

TEST_F(ResourceManagerTest, AnUnreadableDataFileGivesTheDefaultsSilently) {
  // Each content fails one stage later than the last: Base64, cipher text, JSON, an object at the
  // top, the type of deviceID, the type of accounts.
  const QByteArray contents[] = {
      "not Base64!\r\n",
      "QUJD\r\n",  // Base64, but not cipher text
      EncipheredLine("not JSON"),
      EncipheredLine(R"(["deviceID"])"),
      EncipheredLine(R"({"deviceID":7})"),
      EncipheredLine(R"({"deviceID":"other","accounts":"none"})"),
  };
  for (const QByteArray& content : contents) {
    WriteBytes(DataFilePath(), content);
    manager_.TransferData();
    // The last content has a usable deviceID, "other", and yet the default must come out: one bad
    // field discards the whole file, so no half-loaded configuration remains.
    EXPECT_EQ(manager_.ToolConfig()->DeviceID(), os_->deviceId()) << content.toStdString();
    EXPECT_EQ(manager_.ToolConfig()->Version(), QStringLiteral("1"));
  }
  EXPECT_EQ(QDir(VintraFolder()).entryList(QDir::Files), QStringList{"Data.vt"});  // no log
}

TEST_F(ResourceManagerTest, ADataFileFromAnotherDeviceLoadsWithItsDeviceIdAndIsBackedUp) {
  const QByteArray content =
      EncipheredLine(R"({"deviceID":")" + kOtherDevice + R"(","version":"3","accounts":{}})");
  WriteBytes(DataFilePath(), content);
  manager_.Load();
  // The id from the file wins over this machine's own, and the backup is a byte-for-byte copy of
  // the file as it was before.
  EXPECT_EQ(manager_.ToolConfig()->DeviceID(), kOtherDevice);
  EXPECT_EQ(manager_.ToolConfig()->Version(), QStringLiteral("3"));
  EXPECT_EQ(ReadBytes(DataBackupFilePath()), content);
}

TEST_F(ResourceManagerTest, TheBackupOfADataFileWithWiderRightsIsOwnerOnly) {
  WriteBytes(DataFilePath(), EncipheredLine(R"({"version":"3","accounts":{}})"));
  ASSERT_TRUE(SetPermissionBits(DataFilePath(), 0644));  // as an older version left it
  // Neither the rights of the source, 0644, nor the umask may decide the rights of the backup.
  const ScopedUmask mask(000);
  manager_.Load();
  EXPECT_EQ(PermissionBits(DataBackupFilePath()), 0600);
}

TEST_F(ResourceManagerTest, TheBackupIsNeverOverwritten) {
  WriteBytes(DataBackupFilePath(), "the first backup");
  // Saving first gives Load a data file that it could back up; otherwise the old backup would
  // survive for want of anything to copy.
  manager_.Save();
  manager_.Load();
  EXPECT_EQ(ReadBytes(DataBackupFilePath()), "the first backup");
}

TEST_F(ResourceManagerTest, SaveWritesOneBase64LineThatTheCliReads) {
  // Asking for an account does not enter it in the configuration: Accounts() is still empty after
  // the save, and the file says "accounts":{}.
  manager_.ToolConfig()->GetAccount(QStringLiteral("abc"));
  manager_.Save();
  EXPECT_TRUE(manager_.ToolConfig()->Accounts().empty());

  const QByteArray content = ReadBytes(DataFilePath());
  static const QRegularExpression oneBase64Line(QStringLiteral("^[A-Za-z0-9+/]+=*\r\n$"));
  EXPECT_TRUE(oneBase64Line.match(QString::fromLatin1(content)).hasMatch()) << content.data();
  // The text is compared as a whole, so the order of the keys and the lack of spaces count too.
  EXPECT_EQ(test::DecipheredFirstLine(DataFilePath()),
            R"({"deviceID":")" + os_->deviceId() + R"(","version":"1","accounts":{}})");

  const test::CliRun cli = test::RunVintraCli({QStringLiteral("data"), DataFilePath()});
  EXPECT_EQ(cli.exitCode, 0);
  EXPECT_TRUE(cli.out.contains(os_->deviceId())) << cli.out.toStdString();
}

TEST_F(ResourceManagerTest, SaveFromAnotherThreadWritesLaterOnTheUiThread) {
  std::promise<void> saved;
  runInPool([&] {
    manager_.Save();
    saved.set_value();
  });
  // Waiting blocks this thread without processing its events. The write that Save queued therefore
  // cannot have run yet, and the file must still be missing on the next line.
  saved.get_future().wait();
  EXPECT_FALSE(QFileInfo::exists(DataFilePath()));
  EXPECT_TRUE(ProcessEventsUntil([] { return QFileInfo::exists(DataFilePath()); }));
}

TEST_F(ResourceManagerTest, AFailedSaveRaisesFileErrorOnTheUiThread) {
  ASSERT_TRUE(QDir().mkpath(DataFilePath()));  // a folder where the data file should be
  EXPECT_THROW(manager_.Save(), FileError);

  // The second way to fail: the parent folder cannot be made, because a file has taken its name.
  ASSERT_TRUE(QDir(VintraFolder()).removeRecursively());
  WriteBytes(VintraFolder(), "a file where Vintra's folder should be");
  EXPECT_THROW(manager_.Save(), FileError);
}

TEST_F(ResourceManagerTest, ResetDataMakesAFreshConfigurationAndDeletesTheAccountFiles) {
  // Loading another device's id first makes the reset visible, since a fresh configuration carries
  // this machine's id.
  WriteBytes(DataFilePath(), EncipheredLine(R"({"deviceID":")" + kOtherDevice + R"("})"));
  manager_.Load();
  const auto account = manager_.ToolConfig()->GetAccount(QStringLiteral("abc"));
  account->Save();
  // The file is named after the account's bytes in hexadecimal: "abc" is 61 62 63.
  ASSERT_TRUE(QFileInfo::exists(AccountFilePath(QStringLiteral("616263"))));
  const QByteArray dataFile = ReadBytes(DataFilePath());

  manager_.ResetData();
  EXPECT_EQ(manager_.ToolConfig()->DeviceID(), os_->deviceId());
  EXPECT_TRUE(manager_.ToolConfig()->Accounts().empty());
  EXPECT_FALSE(QFileInfo::exists(AccountsFolder()));
  // The reset changes the configuration in memory and removes the accounts folder, but the data
  // file keeps its old bytes.
  EXPECT_EQ(ReadBytes(DataFilePath()), dataFile);
  EXPECT_TRUE(LoggedEntries().contains(QStringLiteral("delete directory: ") + AccountsFolder()));
}

TEST_F(ResourceManagerTest, GetConfigFindsSlashPathsOrGivesTheDefault) {
  const QString path = QStringLiteral("SysConf/CLIENT_V3_VERSION/valueString");
  EXPECT_EQ(manager_.GetConfig(path, "0.0"), "0.0");
  manager_.SetConfig(QStringLiteral("SysConf"),
                     Json::parse(R"({"CLIENT_V3_VERSION":{"valueString":"3.2"},"N":null})"));
  EXPECT_EQ(manager_.GetConfig(path, "0.0"), "3.2");
  // A null that is present is a value and wins over the default; only a path that leads nowhere
  // gives the default. An empty path gives the whole tree.
  EXPECT_EQ(manager_.GetConfig(QStringLiteral("SysConf/N"), "default"), nullptr);
  EXPECT_EQ(manager_.GetConfig(QStringLiteral("SysConf/missing"), 5), 5);
  EXPECT_EQ(manager_.GetConfig(QString(), nullptr), manager_.SysConfig());
}

TEST_F(ResourceManagerTest, SetConfigFollowsThePathRules) {
  struct Case {
    const char* before;
    const char* path;
    const char* after;
  };
  // Missing levels are created, and an empty part between two slashes is a key of its own. A
  // replaced key moves to the end: C and D become D and C. An empty path changes nothing, nor does
  // a path that has to pass through a text, an array or a null. The last key replaces whatever it
  // held.
  const Case cases[] = {
      {"{}", "A/B/C", R"({"A":{"B":{"C":1}}})"},
      {R"({"A":{"B":{"C":0,"D":2}}})", "A/B/C", R"({"A":{"B":{"D":2,"C":1}}})"},
      {R"({"x":0})", "", R"({"x":0})"},
      {"{}", "a//b", R"({"a":{"":{"b":1}}})"},
      {R"({"A":"text"})", "A/B", R"({"A":"text"})"},
      {R"({"A":[1]})", "A/B/C", R"({"A":[1]})"},
      {R"({"A":null})", "A/B", R"({"A":null})"},
      {R"({"A":{}})", "A", R"({"A":1})"},
  };
  for (const Case& c : cases) {
    TResourceManager manager;
    const Json before = Json::parse(c.before);
    // The starting tree goes in one top-level key at a time, since SetConfig with an empty path
    // would do nothing.
    for (auto it = before.begin(); it != before.end(); ++it) {
      manager.SetConfig(QString::fromStdString(it.key()), it.value());
    }
    manager.SetConfig(QString::fromLatin1(c.path), 1);
    // The dump is compared as text, so the order of the keys is part of the result.
    EXPECT_EQ(manager.SysConfig().dump(), c.after) << c.before << " " << c.path;
  }
}

class ResourceUpdateFrameTest : public ResourceManagerTest {
 protected:
  void SetUp() override {
    manager_.OnUpdated = [this] { ++updatedCalls_; };
    manager_.OnProgress = [this](const ResourceProgress& progress) {
      EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
      progress_.push_back(progress);
    };
  }

  int updatedCalls_ = 0;
  std::vector<ResourceProgress> progress_;
};

TEST_F(ResourceUpdateFrameTest, NoResourcesChangeNothing) {
  // A null and an empty array both count as nothing to do: IsLasted is true at once, and neither
  // callback is called.
  for (const Json& resources : {Json(), Json::array()}) {
    manager_.SetResources(resources);
    UpdateGameResource(manager_);
    EXPECT_TRUE(manager_.IsLasted);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(updatedCalls_, 0);
  EXPECT_TRUE(progress_.empty());
}

TEST_F(ResourceUpdateFrameTest, TheFinalStepRunsOnceAfterEveryElementEvenIncompleteOnes) {
  // The file on disk already matches its listed hash, which is given in upper case, while the
  // second element has a name but neither hash nor address.
  WriteBytes(VintraFolder() + QStringLiteral("/current.txt"), "current");
  Json resources = Json::array();
  resources.push_back({{"name", "current.txt"},
                       {"hash", Md5Bytes("current").toUpper().toStdString()},
                       {"url", "https://127.0.0.1:1/never"}});
  resources.push_back({{"name", "incomplete.txt"}});
  manager_.SetResources(resources);

  UpdateGameResource(manager_);
  // IsLasted turns false as soon as the update starts and becomes true only in the final step on
  // the UI thread.
  EXPECT_FALSE(manager_.IsLasted);
  // Every step is queued once the pool is idle; the UI thread has not run any of them yet.
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_FALSE(manager_.IsLasted);
  QCoreApplication::processEvents();
  EXPECT_TRUE(manager_.IsLasted);
  EXPECT_EQ(updatedCalls_, 1);

  // Each element reports once, in list order: the index starts at 0 and the count is the total, so
  // the last report is index 1 of 2.
  ASSERT_EQ(progress_.size(), 2u);
  EXPECT_EQ(progress_[0].index, 0);
  EXPECT_EQ(progress_[1].index, 1);
  EXPECT_EQ(progress_[1].count, 2);
  const QStringList entries = LoggedEntries();
  const qsizetype done = entries.indexOf(QStringLiteral("All Resource Updated"));
  ASSERT_GE(done, 0);
  // value() gives an empty string past the end, so a missing entry fails the comparison instead of
  // reading outside the list.
  EXPECT_EQ(entries.value(done + 1),
            QStringLiteral("Found Resource Updated Event Executor. Execute Event"));
}

}  // namespace
}  // namespace vintra
