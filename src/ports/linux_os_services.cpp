#include "ports/linux_os_services.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <array>
#include <optional>
#include <vector>

#include "base/error.h"
#include "base/log.h"
#include "base/owner_only_file.h"
#include "ports/device_id.h"

namespace vintra {

namespace {

constexpr qsizetype kMaxUserNameLength = 1024;

// A machine id file holds 32 hexadecimal digits and a line end; anything else is not one. Gives
// the id's 16 bytes, or nothing.
std::optional<QByteArray> readMachineIdFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray digits = file.read(64).trimmed();
  static const QRegularExpression machineId("^[0-9A-Fa-f]{32}$");
  if (!machineId.match(QString::fromLatin1(digits)).hasMatch()) return std::nullopt;
  return QByteArray::fromHex(digits);
}

// The machine id kept in the file, or a new random one written there first. One lock keeps two
// threads from making two different ids.
QByteArray keptMachineId(const QString& path) {
  static std::mutex lock;
  const std::lock_guard guard(lock);
  if (const std::optional<QByteArray> kept = readMachineIdFile(path)) return *kept;
  std::array<quint32, 4> random{};
  QRandomGenerator::system()->fillRange(random.data(), random.size());
  const QByteArray made(reinterpret_cast<const char*>(random.data()), sizeof random);
  try {
    ReplaceOwnerOnlyFile(path, made.toHex() + '\n');
  } catch (const FileError& error) {
    VtLogFormat(QStringLiteral("The device id holds for this run only: %s"), error.message());
  }
  return made;
}

QString loginName() {
  const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr) {
    return {};
  }
  return QString::fromLocal8Bit(found->pw_name);
}

}  // namespace

LinuxOsServices::LinuxOsServices(QStringList machineIdFiles)
    : machineIdFiles_(std::move(machineIdFiles)) {}

QString LinuxOsServices::dataFolder() const {
  QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  if (dataHome.isEmpty()) dataHome = QDir::homePath() + "/.local/share";
  return dataHome + "/Vintra";
}

QString LinuxOsServices::documentsFolder() const {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString LinuxOsServices::deviceId() const {
  std::call_once(deviceIdOnce_, [this] { deviceId_ = DeviceIdFromMachineId(machineId()); });
  return deviceId_;
}

QString LinuxOsServices::formerDeviceId() const {
  const QString digits =
      QString::fromLatin1(systemMachineId().value_or(QByteArray(16, '\0')).toHex().toUpper());
  return QStringLiteral("%1-%2-%3-%4-%5")
      .arg(digits.mid(0, 8), digits.mid(8, 4), digits.mid(12, 4), digits.mid(16, 4),
           digits.mid(20, 12));
}

std::optional<QByteArray> LinuxOsServices::systemMachineId() const {
  for (const QString& path : machineIdFiles_) {
    if (const std::optional<QByteArray> id = readMachineIdFile(path)) return id;
  }
  return std::nullopt;
}

QByteArray LinuxOsServices::machineId() const {
  if (const std::optional<QByteArray> id = systemMachineId()) return *id;
  return keptMachineId(dataFolder() + u'/' + kKeptMachineIdFileName);
}

QString LinuxOsServices::userName() const {
  QString name = loginName();
  if (name.isEmpty()) name = qEnvironmentVariable("USER");
  if (name.isEmpty()) name = "unknown";
  return name.left(kMaxUserNameLength);
}

}  // namespace vintra
