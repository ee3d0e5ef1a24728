#include "ports/linux_os_services.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>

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

TEST(LinuxOsServicesTest, DeviceIdIsTheMachineIdWrittenAsAnUpperCaseGuid) {
  QFile machineId("/etc/machine-id");
  if (!machineId.open(QIODevice::ReadOnly)) GTEST_SKIP() << "this machine has no machine id";
  const QString digits = QString::fromLatin1(machineId.readAll()).trimmed().toUpper();

  const QString deviceId = LinuxOsServices().deviceId();
  EXPECT_TRUE(isGuid(deviceId)) << deviceId.toStdString();
  EXPECT_EQ(QString(deviceId).remove('-'), digits);
}

// Which machine id file wins, for files that are missing, valid or damaged.
struct MachineIdCase {
  const char* name;
  std::optional<QByteArray> first;
  std::optional<QByteArray> second;
  QString expected;
};

class MachineIdFallbackTest : public ::testing::TestWithParam<MachineIdCase> {};

TEST_P(MachineIdFallbackTest, PicksTheFirstValidFile) {
  QTemporaryDir folder;
  QStringList paths;
  for (const auto& content : {GetParam().first, GetParam().second}) {
    paths.append(folder.filePath(QString::number(paths.size())));
    if (!content) continue;
    QFile file(paths.last());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*content);
  }
  EXPECT_EQ(LinuxOsServices(paths).deviceId(), GetParam().expected);
}

const QString kFirstGuid = "0123ABCD-4567-89EF-0123-456789ABCDEF";
const QString kSecondGuid = "FEDCBA98-7654-3210-FEDC-BA9876543210";
const QString kNoGuid = "00000000-0000-0000-0000-000000000000";

INSTANTIATE_TEST_SUITE_P(
    Files, MachineIdFallbackTest,
    ::testing::Values(MachineIdCase{"FirstWins", "0123abcd456789ef0123456789abcdef\n",
                                    "fedcba9876543210fedcba9876543210\n", kFirstGuid},
                      MachineIdCase{"FirstMissing", std::nullopt,
                                    "fedcba9876543210fedcba9876543210\n", kSecondGuid},
                      MachineIdCase{"FirstEmpty", "", "fedcba9876543210fedcba9876543210",
                                    kSecondGuid},
                      MachineIdCase{"FirstTooShort", "0123abcd\n",
                                    "fedcba9876543210fedcba9876543210", kSecondGuid},
                      MachineIdCase{"FirstNotHex", "0123abcd456789ef0123456789abcdeg\n",
                                    "fedcba9876543210fedcba9876543210", kSecondGuid},
                      MachineIdCase{"BothMissing", std::nullopt, std::nullopt, kNoGuid},
                      MachineIdCase{"BothDamaged", "uninitialized\n", "", kNoGuid}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LinuxOsServicesTest, UserNameIsKnownAndBounded) {
  const QString name = LinuxOsServices().userName();
  EXPECT_FALSE(name.isEmpty());
  EXPECT_LE(name.size(), 1024);
}

}  // namespace
}  // namespace vintra
