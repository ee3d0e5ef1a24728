#include "base/owner_only_file.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#include "base/error.h"

namespace vintra {

bool MakeOwnerOnlyFolder(const QString& folder) {
  const QString path = QDir::cleanPath(QDir(folder).absolutePath());
  QString made;
  for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts)) {
    made += u'/' + segment;
    const QByteArray native = QFile::encodeName(made);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (!QFileInfo(path).isDir()) return false;
  ::chmod(QFile::encodeName(path).constData(), 0700);
  return true;
}

void ReplaceOwnerOnlyFile(const QString& path, const QByteArray& content) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!MakeOwnerOnlyFolder(folder)) {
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
