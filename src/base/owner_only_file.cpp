#include "base/owner_only_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "base/error.h"

namespace vintra {

void ReplaceOwnerOnlyFile(const QString& path, const QByteArray& content) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    throw FileError(QStringLiteral("Cannot create the folder %1").arg(folder));
  }
  // The temporary file starts with the umask's rights, or the replaced file's; it is narrowed
  // while still empty.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnly) ||
      file.write(content) != content.size() || !file.commit()) {
    throw FileError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
  }
}

bool OpenOwnerOnlyForAppend(QFile& file) {
  return file.open(QIODevice::WriteOnly | QIODevice::Append, kOwnerOnly) &&
         file.setPermissions(kOwnerOnly);
}

}  // namespace vintra
