#include "storage/data_paths.h"

#include "ports/os_services.h"

namespace vintra {

QString VintraFolder() { return osServices().dataFolder(); }

QString DataFilePath() { return VintraFolder() + QStringLiteral("/Data.vt"); }

QString DataBackupFilePath() { return VintraFolder() + QStringLiteral("/Data_Backup_221018.vt"); }

QString AccountsFolder() { return VintraFolder() + QStringLiteral("/Configs"); }

QString AccountFilePath(const QString& encodedName) {
  return AccountsFolder() + QLatin1Char('/') + encodedName + QStringLiteral(".vt");
}

}  // namespace vintra
