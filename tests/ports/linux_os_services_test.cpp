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
    value ? qputenv(name, *value) : qunsetenv(name);
  }
  ~ScopedEnvironmentVariable() {
    previous_.isNull() ? qunsetenv(name_) : qputenv(name_, previous_);
  }
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

 private:
  const char* name_;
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
  EXPECT_FALSE(QDir(folder).exists());
}

TEST(LinuxOsServicesTest, DataFolderDefaultsToLocalShareInHome) {
  ScopedEnvironmentVariable variable("XDG_DATA_HOME", std::nullopt);
  EXPECT_EQ(LinuxOsServices().dataFolder(), QDir::homePath() + "/.local/share/Vintra");
}

TEST(LinuxOsServicesTest, DeviceIdIsDerivedFromThisMachinesIdNotTheIdItself) {
  QFile machineId("/etc/machine-id");
  if (!machineId.open(QIODevice::ReadOnly)) GTEST_SKIP() << "this machine has no machine id";
  const QByteArray digits = machineId.readAll().trimmed();

  const QString deviceId = LinuxOsServices().deviceId();
  EXPECT_TRUE(isGuid(deviceId)) << deviceId.toStdString();
  EXPECT_EQ(deviceId, DeviceIdFromMachineId(QByteArray::fromHex(digits)));
  EXPECT_NE(QString(deviceId).remove('-'), QString::fromLatin1(digits.toUpper()));
}

// Which machine id file wins, for files that are missing, valid or damaged.
struct MachineIdCase {
  const char* name;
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
    paths.append(folder.filePath(QString::number(paths.size())));
    if (!content) continue;
    QFile file(paths.last());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*content);
  }
  const LinuxOsServices services(paths);
  const QString keptFile = services.dataFolder() + '/' + kKeptMachineIdFileName;

  const QString deviceId = services.deviceId();

  const QByteArray machineId = GetParam().winner ? *GetParam().winner : ReadKeptMachineId(keptFile);
  EXPECT_EQ(deviceId, DeviceIdFromMachineId(QByteArray::fromHex(machineId)));
  EXPECT_EQ(QFile::exists(keptFile), !GetParam().winner);
  // Earlier versions used the raw id, and the all-zero id when there was none.
  const QByteArray former = GetParam().winner ? GetParam().winner->toUpper() : QByteArray(32, '0');
  EXPECT_EQ(QString(services.formerDeviceId()).remove('-'), QString::fromLatin1(former));
  EXPECT_TRUE(isGuid(services.formerDeviceId()));
}

const QByteArray kFirst = "0123abcd456789ef0123456789abcdef";
const QByteArray kSecond = "fedcba9876543210fedcba9876543210";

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
  EXPECT_EQ(DeviceIdFromMachineId(QByteArray::fromHex(ReadKeptMachineId(keptFile))), id);
}

TEST(LinuxOsServicesTest, AnIdThatCannotBeKeptStillHoldsForTheRun) {
  // A file where the data folder should be: nothing can be kept there.
  QTemporaryDir folder;
  QFile blocker(folder.filePath("Vintra"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ScopedEnvironmentVariable variable("XDG_DATA_HOME", folder.path().toUtf8());
  const LinuxOsServices services({QStringLiteral("/nonexistent/machine-id")});

  const QString id = services.deviceId();

  EXPECT_TRUE(isGuid(id)) << id.toStdString();
  EXPECT_EQ(services.deviceId(), id);
}

TEST(LinuxOsServicesTest, UserNameIsKnownAndBounded) {
  const QString name = LinuxOsServices().userName();
  EXPECT_FALSE(name.isEmpty());
  EXPECT_LE(name.size(), 1024);
}

}  // namespace
}  // namespace vintra
