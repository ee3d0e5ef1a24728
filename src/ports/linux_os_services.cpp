#include "ports/linux_os_services.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <vector>

namespace vintra {

namespace {

constexpr qsizetype kMaxUserNameLength = 1024;

// A machine id file holds 32 hexadecimal digits and a line end; anything else is not one.
QString guidFromMachineIdFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString digits = QString::fromLatin1(file.read(64)).trimmed().toUpper();
  static const QRegularExpression machineId("^[0-9A-F]{32}$");
  if (!machineId.match(digits).hasMatch()) return {};
  return QString("%1-%2-%3-%4-%5")
      .arg(digits.mid(0, 8), digits.mid(8, 4), digits.mid(12, 4), digits.mid(16, 4),
           digits.mid(20, 12));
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
  for (const QString& path : machineIdFiles_) {
    const QString guid = guidFromMachineIdFile(path);
    if (!guid.isEmpty()) return guid;
  }
  return "00000000-0000-0000-0000-000000000000";
}

QString LinuxOsServices::userName() const {
  QString name = loginName();
  if (name.isEmpty()) name = qEnvironmentVariable("USER");
  if (name.isEmpty()) name = "unknown";
  return name.left(kMaxUserNameLength);
}

}  // namespace vintra
