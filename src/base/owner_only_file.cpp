#include "base/owner_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "base/write_in_progress.h"

namespace vintra {

namespace {

// The end of the name of a file being written beside the file it replaces.
constexpr QLatin1String kWriteSuffix(".tmp");

// A folder held open for as long as the object lives; a descriptor below 0 when it cannot be.
struct OpenFolder {
  explicit OpenFolder(const QString& path)
      : descriptor(
            ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  ~OpenFolder() {
    if (descriptor >= 0) ::close(descriptor);
  }
  const int descriptor;
};

}  // namespace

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
  const QFileInfo target(path);
  const QString folderPath = target.absolutePath();
  if (!MakeOwnerOnlyFolder(folderPath)) {
    throw FileError(QStringLiteral("Cannot create the folder %1").arg(folderPath));
  }
  const OpenFolder folder(folderPath);
  if (folder.descriptor < 0) {
    throw FileError(QStringLiteral("Cannot write %1: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
  }
  // A write that a killed run left behind is removed first, so that they never pile up.
  RemoveAbandonedWrites(folder.descriptor, target.fileName(), kWriteSuffix);
  const WriteInProgress started =
      StartWriteBeside(folder.descriptor, target.fileName(), kWriteSuffix);
  const QByteArray startedName = QFile::encodeName(started.name);
  QFile file;
  file.open(started.descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
  // Renamed while still open and locked, so that no other run takes it for abandoned.
  if (file.write(content) != content.size() || !file.flush() || ::fsync(started.descriptor) != 0 ||
      ::renameat(folder.descriptor, startedName.constData(), folder.descriptor,
                 QFile::encodeName(target.fileName()).constData()) != 0) {
    const QString reason = file.error() != QFileDevice::NoError
                               ? file.errorString()
                               : QString::fromLocal8Bit(std::strerror(errno));
    ::unlinkat(folder.descriptor, startedName.constData(), 0);
    throw FileError(QStringLiteral("Cannot write %1: %2").arg(path, reason));
  }
}

bool OpenOwnerOnlyForAppend(QFile& file) {
  return file.open(QIODevice::WriteOnly | QIODevice::Append, kOwnerOnly) &&
         file.setPermissions(kOwnerOnly);
}

}  // namespace vintra
