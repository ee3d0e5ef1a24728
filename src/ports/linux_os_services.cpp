/*
 * Answers where Vintra keeps its files, who the user is and which device this is, from the
 * environment, the password database and small files of hexadecimal digits. The device id joins
 * two inputs: the user's secret kept in the data folder, and a machine id taken from the system's
 * files or else made and kept in that folder too. Kept values are read back before new ones are
 * made, so deleting or damaging such a file changes the id.
 */
#include "ports/linux_os_services.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <optional>
#include <vector>

#include "base/error.h"
#include "base/log.h"
#include "base/owner_only_file.h"
#include "base/random_bytes.h"
#include "ports/device_id.h"

namespace vintra {

namespace {

constexpr qsizetype kMaxUserNameLength = 1024;

// A file of random bytes Vintra keeps holds their hexadecimal digits and a line end, as
// /etc/machine-id does; anything else is not one. Gives the bytes, or nothing.
std::optional<QByteArray> readRandomIdFile(const QString& path, int bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // The read is capped: for 16 bytes at most 64 characters are taken, room for the 32 digits and
  // the line end. Trimming comes first because the pattern allows digits only.
  const QByteArray digits = file.read(4 * bytes).trimmed();
  const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{%1}$").arg(2 * bytes));
  if (!hex.match(QString::fromLatin1(digits)).hasMatch()) return std::nullopt;
  return QByteArray::fromHex(digits);
}

constexpr int kMachineIdBytes = 16;
constexpr int kDeviceSecretBytes = 32;

// The random bytes kept in the file, or new ones written there first, owner-only. One lock keeps
// two threads from making two different values.
QByteArray keptRandomBytes(const QString& path, int bytes) {
  static std::mutex lock;
  const std::lock_guard guard(lock);
  // Read under the lock, so a thread that waited finds the value the first one wrote.
  if (const std::optional<QByteArray> kept = readRandomIdFile(path, bytes)) return *kept;
  const QByteArray made = RandomBytes(bytes);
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
  // A zero result with a null entry means the user id has no entry, so both are checked.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr) {
    return {};
  }
  // pw_name points into the buffer, so the text is copied out before the buffer is freed.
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
  // If the work throws, the flag stays unset and the next call tries again.
  std::call_once(deviceIdOnce_, [this] {
    const QByteArray secret =
        keptRandomBytes(dataFolder() + u'/' + kDeviceSecretFileName, kDeviceSecretBytes);
    deviceId_ = DeviceIdFromMachineAndUser(machineId(), secret);
  });
  return deviceId_;
}

QStringList LinuxOsServices::formerDeviceIds() const {
  const std::optional<QByteArray> systemId = systemMachineId();
  const QString digits =
      QString::fromLatin1(systemId.value_or(QByteArray(kMachineIdBytes, '\0')).toHex().toUpper());
  const QString rawId = QStringLiteral("%1-%2-%3-%4-%5")
                            .arg(digits.mid(0, 8), digits.mid(8, 4), digits.mid(12, 4),
                                 digits.mid(16, 4), digits.mid(20, 12));
  // machineId() may make and keep a new id here, while rawId comes from the system's files only.
  return {DeviceIdFromMachineId(machineId()), rawId};
}

std::optional<QByteArray> LinuxOsServices::systemMachineId() const {
  for (const QString& path : machineIdFiles_) {
    if (const std::optional<QByteArray> id = readRandomIdFile(path, kMachineIdBytes)) return id;
  }
  return std::nullopt;
}

QByteArray LinuxOsServices::machineId() const {
  if (const std::optional<QByteArray> id = systemMachineId()) return *id;
  return keptRandomBytes(dataFolder() + u'/' + kKeptMachineIdFileName, kMachineIdBytes);
}

QString LinuxOsServices::userName() const {
  QString name = loginName();
  if (name.isEmpty()) name = qEnvironmentVariable("USER");
  if (name.isEmpty()) name = "unknown";
  return name.left(kMaxUserNameLength);
}

}  // namespace vintra
