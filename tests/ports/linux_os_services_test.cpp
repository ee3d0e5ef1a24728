/*
 * Checks where LinuxOsServices puts its data folder and how it arrives at a device id. The id
 * comes from the first valid machine id file, or from an id kept in the data folder when there is
 * none, combined with a secret kept there too. Each test points XDG_DATA_HOME at a temporary
 * folder before it asks for an id, so the user's own files are not touched. Expected ids are
 * worked out from the kept files, which have to be read after deviceId() has written them.
 */
#include "ports/linux_os_services.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>

#include "ports/device_id.h"
#include "support/file_modes.h"

namespace vintra {
namespace {

// Sets or clears an environment variable for the life of the guard, then restores it.
class ScopedEnvironmentVariable {
 public:
  ScopedEnvironmentVariable(const char* name, const std::optional<QByteArray>& value)
      : name_(name), previous_(qEnvironmentVariableIsSet(name) ? qgetenv(name) : nullptr) {
    // Without a value the variable is removed, which is not the same as setting it to an empty
    // text.
    value ? qputenv(name, *value) : qunsetenv(name);
  }
  ~ScopedEnvironmentVariable() {
    previous_.isNull() ? qunsetenv(name_) : qputenv(name_, previous_);
  }
  // A copy would restore the variable a second time, perhaps over a newer value.
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the guard; the tests pass literals.
  const char* name_;
  // Null when the variable was not set before, which tells the destructor to remove it.
  QByteArray previous_;
};

// The 32 digits of a machine id file Vintra keeps; empty when there is none.
QByteArray ReadKeptMachineId(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

bool isGuid(const QString& text) {
  static const QRegularExpression guid(
      "^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
  return guid.match(text).hasMatch();
}

TEST(LinuxOsServicesTest, DataFolderIsVintraInsideXdgDataHomeAndIsNotCreated) {
  QTemporaryDir dataHome;
  ScopedEnvironmentVariable variable("XDG_DATA_HOME", dataHome.path().toUtf8());
  const QString folder = LinuxOsServices().dataFolder();
  EXPECT_EQ(folder, dataHome.path() + "/Vintra");
  // Asking for the path must leave the disk as it was.
  EXPECT_FALSE(QDir(folder).exists());
}

TEST(LinuxOsServicesTest, DataFolderDefaultsToLocalShareInHome) {
  ScopedEnvironmentVariable variable("XDG_DATA_HOME", std::nullopt);
  EXPECT_EQ(LinuxOsServices().dataFolder(), QDir::homePath() + "/.local/share/Vintra");
}

// The 32 bytes of the device secret kept in the data folder; empty when there is none.
QByteArray KeptSecret(const QString& dataFolder) {
  // The secret is kept as hex digits like the machine id, so the same reader serves both. 64
  // digits give 32 bytes, and a missing file gives an empty array.
  return QByteArray::fromHex(ReadKeptMachineId(dataFolder + '/' + kDeviceSecretFileName));
}

TEST(LinuxOsServicesTest, DeviceIdIsDerivedFromThisMachinesIdNotTheIdItself) {
  QFile machineId("/etc/machine-id");
  // Without this file the services would use another source, and the expected value below could
  // not be worked out.
  if (!machineId.open(QIODevice::ReadOnly)) GTEST_SKIP() << "this machine has no machine id";
  const QByteArray digits = machineId.readAll().trimmed();
  QTemporaryDir dataHome;
  ScopedEnvironmentVariable variable("XDG_DATA_HOME", dataHome.path().toUtf8());

  const LinuxOsServices services;
  const QString deviceId = services.deviceId();
  EXPECT_TRUE(isGuid(deviceId)) << deviceId.toStdString();
  EXPECT_EQ(deviceId, DeviceIdFromMachineAndUser(QByteArray::fromHex(digits),
                                                 KeptSecret(services.dataFolder())));
  EXPECT_NE(QString(deviceId).remove('-'), QString::fromLatin1(digits.toUpper()));
}

// Anyone on the machine can read its machine id; the device id also needs the user's secret,
// which only the user can read.
TEST(LinuxOsServicesTest, DeviceIdNeedsTheUsersOwnerOnlySecret) {
  QTemporaryDir folder;
  const QString machineIdFile = folder.filePath("machine-id");
  {
    QFile file(machineIdFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0123abcd456789ef0123456789abcdef\n");
  }
  const QByteArray machineId = QByteArray::fromHex("0123abcd456789ef0123456789abcdef");
  // With no umask, new files get exactly the mode they are created with, so the 0600 checked below
  // cannot come from the surroundings.
  const ScopedUmask mask(000);
  QTemporaryDir firstUser;
  QTemporaryDir secondUser;
  struct Run {
    QString deviceId;
    QString dataFolder;
    QStringList formerDeviceIds;
  };
  // One start of the program by one user, who is represented by a data folder of their own.
  const auto runAs = [&](const QTemporaryDir& dataHome) {
    ScopedEnvironmentVariable variable("XDG_DATA_HOME", dataHome.path().toUtf8());
    const LinuxOsServices services({machineIdFile});
    // The variable is restored when the lambda returns, so all three answers are taken while it is
    // set. Braces evaluate from left to right, so the device id is asked for first.
    return Run{services.deviceId(), services.dataFolder(), services.formerDeviceIds()};
  };
  const Run first = runAs(firstUser);

  EXPECT_NE(first.deviceId, DeviceIdFromMachineId(machineId)) << "what anyone can work out";
  // runAs builds a new service, so the same id can only come from what the first run left on disk.
  EXPECT_EQ(runAs(firstUser).deviceId, first.deviceId) << "the next run of the same user";
  EXPECT_NE(runAs(secondUser).deviceId, first.deviceId) << "another user of the machine";
  EXPECT_EQ(PermissionBits(first.dataFolder + '/' + kDeviceSecretFileName), 0600);
  EXPECT_EQ(KeptSecret(first.dataFolder).size(), 32);
  EXPECT_EQ(DeviceIdFromMachineAndUser(machineId, KeptSecret(first.dataFolder)), first.deviceId);
  // Data of the earlier derivations is still recognised as this machine's.
  EXPECT_EQ(first.formerDeviceIds, QStringList({DeviceIdFromMachineId(machineId),
                                                "0123ABCD-4567-89EF-0123-456789ABCDEF"}));
}

// Which machine id file wins, for files that are missing, valid or damaged.
struct MachineIdCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // A std::nullopt means there is no such file, while an empty value is a file without content.
  std::optional<QByteArray> first;
  std::optional<QByteArray> second;
  std::optional<QByteArray> winner;  // none: neither file holds one, Vintra keeps its own
};

class MachineIdFallbackTest : public ::testing::TestWithParam<MachineIdCase> {};

TEST_P(MachineIdFallbackTest, PicksTheFirstValidFile) {
  QTemporaryDir folder;
  ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", folder.path().toUtf8());
  QStringList paths;
  for (const auto& content : {GetParam().first, GetParam().second}) {
    // The files are named 0 and 1 after the number of paths so far. The path is listed before the
    // check below, so a missing file is still one the service tries to open.
    paths.append(folder.filePath(QString::number(paths.size())));
    if (!content) continue;
    QFile file(paths.last());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*content);
  }
  const LinuxOsServices services(paths);
  const QString keptFile = services.dataFolder() + '/' + kKeptMachineIdFileName;

  const QString deviceId = services.deviceId();

  // Without a winner the expected id is the one Vintra has kept, so that file can only be read
  // now, after deviceId() has made it.
  const QByteArray machineId =
      QByteArray::fromHex(GetParam().winner ? *GetParam().winner : ReadKeptMachineId(keptFile));
  EXPECT_EQ(deviceId, DeviceIdFromMachineAndUser(machineId, KeptSecret(services.dataFolder())));
  // An id is kept only if neither file was valid; with a winner no such file may appear.
  EXPECT_EQ(QFile::exists(keptFile), !GetParam().winner);
  // Earlier versions derived the id from the machine id alone, and before that used the raw id,
  // or the all-zero id when there was none.
  const QStringList former = services.formerDeviceIds();
  ASSERT_EQ(former.size(), 2);
  EXPECT_EQ(former[0], DeviceIdFromMachineId(machineId));
  const QByteArray raw = GetParam().winner ? GetParam().winner->toUpper() : QByteArray(32, '0');
  // Compared without dashes, as 32 digits; the next check makes sure the dashes are in their
  // places.
  EXPECT_EQ(QString(former[1]).remove('-'), QString::fromLatin1(raw));
  EXPECT_TRUE(isGuid(former[1]));
}

const QByteArray kFirst = "0123abcd456789ef0123456789abcdef";
const QByteArray kSecond = "fedcba9876543210fedcba9876543210";

// A newline at the end is accepted, and so are capital digits, which stand for the same bytes as
// kFirst. Too few digits, a g among them, an empty file or plain words make a file invalid, and
// the next one is tried. If both fail, there is no winner.
INSTANTIATE_TEST_SUITE_P(
    Files, MachineIdFallbackTest,
    ::testing::Values(MachineIdCase{"FirstWins", kFirst + '\n', kSecond + '\n', kFirst},
                      MachineIdCase{"FirstMissing", std::nullopt, kSecond + '\n', kSecond},
                      MachineIdCase{"FirstEmpty", "", kSecond, kSecond},
                      MachineIdCase{"FirstTooShort", "0123abcd\n", kSecond, kSecond},
                      MachineIdCase{"FirstNotHex", "0123abcd456789ef0123456789abcdeg\n", kSecond,
                                    kSecond},
                      MachineIdCase{"UpperCaseDigits", kFirst.toUpper(), kSecond, kFirst},
                      MachineIdCase{"BothMissing", std::nullopt, std::nullopt, std::nullopt},
                      MachineIdCase{"BothDamaged", "uninitialized\n", "", std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LinuxOsServicesTest, WithoutAMachineIdTheKeptIdHoldsForItsDataFolderOnly) {
  const QStringList noMachineId = {QStringLiteral("/nonexistent/machine-id")};
  QTemporaryDir first;
  QTemporaryDir second;
  // A new service for each call, so nothing is carried over in memory from one call to the next.
  const auto deviceIdWithDataHome = [&](const QTemporaryDir& dataHome) {
    ScopedEnvironmentVariable variable("XDG_DATA_HOME", dataHome.path().toUtf8());
    return LinuxOsServices(noMachineId).deviceId();
  };
  const ScopedUmask mask(000);

  const QString id = deviceIdWithDataHome(first);

  EXPECT_TRUE(isGuid(id)) << id.toStdString();
  EXPECT_NE(id, "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(deviceIdWithDataHome(first), id) << "the next run of the same user";
  EXPECT_NE(deviceIdWithDataHome(second), id) << "another data folder";
  const QString keptFile = first.filePath("Vintra/") + kKeptMachineIdFileName;
  EXPECT_EQ(PermissionBits(keptFile), 0600);
  // The lambda has restored the variable by now, so it is set again for dataFolder() to find the
  // first user's folder.
  ScopedEnvironmentVariable variable("XDG_DATA_HOME", first.path().toUtf8());
  EXPECT_EQ(DeviceIdFromMachineAndUser(QByteArray::fromHex(ReadKeptMachineId(keptFile)),
                                       KeptSecret(LinuxOsServices(noMachineId).dataFolder())),
            id);
}

TEST(LinuxOsServicesTest, AnIdThatCannotBeKeptStillHoldsForTheRun) {
  // A file where the data folder should be: nothing can be kept there.
  QTemporaryDir folder;
  // A plain file with the folder's name prevents the folder from being created, whatever rights
  // the test runs with.
  QFile blocker(folder.filePath("Vintra"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ScopedEnvironmentVariable variable("XDG_DATA_HOME", folder.path().toUtf8());
  const LinuxOsServices services({QStringLiteral("/nonexistent/machine-id")});

  const QString id = services.deviceId();

  EXPECT_TRUE(isGuid(id)) << id.toStdString();
  // Nothing could be written to disk, so the second answer must repeat an id held in memory and
  // not make up a new one.
  EXPECT_EQ(services.deviceId(), id);
}

TEST(LinuxOsServicesTest, UserNameIsKnownAndBounded) {
  const QString name = LinuxOsServices().userName();
  EXPECT_FALSE(name.isEmpty());
  EXPECT_LE(name.size(), 1024);
}

}  // namespace
}  // namespace vintra
