#include "storage/data_paths.h"

#include "codec/md5.h"
#include "ports/os_services.h"

namespace vintra {

namespace {

// The longest file name, in bytes, that the file systems Vintra runs on take.
constexpr qsizetype kLongestFileName = 255;

}  // namespace

QString VintraFolder() { return osServices().dataFolder(); }

QString DataFilePath() { return VintraFolder() + QStringLiteral("/Data.vt"); }

QString DataBackupFilePath() { return VintraFolder() + QStringLiteral("/Data_Backup_221018.vt"); }

QString AccountsFolder() { return VintraFolder() + QStringLiteral("/Configs"); }

// A long account name makes an encoded name that no file system takes as a file name; such an
// account is kept under a digest of its encoded name instead. The prefix keeps those names apart
// from encoded names, which are upper-case hexadecimal.
QString AccountFilePath(const QString& encodedName) {
  const QString suffix = QStringLiteral(".vt");
  const QString fileName = (encodedName + suffix).toUtf8().size() <= kLongestFileName
                               ? encodedName + suffix
                               : QStringLiteral("long-") + Md5Text(encodedName) + suffix;
  return AccountsFolder() + QLatin1Char('/') + fileName;
}

}  // namespace vintra
