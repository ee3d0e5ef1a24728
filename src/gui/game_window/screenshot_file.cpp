#include "gui/game_window/screenshot_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "base/error.h"
#include "base/write_in_progress.h"

namespace vintra {

namespace {

constexpr QLatin1String kWriteSuffix(".tmp");
constexpr mode_t kUsualUmask = 022;

// The rights a new file gets by default: read and write for everyone, less the process's umask as
// the system reports it (setting the umask to read it would change it for every thread meanwhile).
mode_t DefaultFileMode() {
  QFile status(QStringLiteral("/proc/self/status"));
  const QString text =
      status.open(QIODevice::ReadOnly) ? QString::fromLatin1(status.readAll()) : QString();
  const QRegularExpressionMatch umask = QRegularExpression(QStringLiteral("^Umask:\\s*([0-7]+)$"),
                                                           QRegularExpression::MultilineOption)
                                            .match(text);
  const mode_t masked = umask.hasMatch() ? umask.captured(1).toUInt(nullptr, 8) : kUsualUmask;
  return 0666 & ~masked;
}

}  // namespace

bool SaveScreenshotFile(const QImage& picture, const QString& path) {
  const QFileInfo target(path);
  const int folder = ::open(QFile::encodeName(target.absolutePath()).constData(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  bool saved = false;
  try {
    RemoveAbandonedWrites(folder, target.fileName(), kWriteSuffix);
    const WriteInProgress started = StartWriteBeside(folder, target.fileName(), kWriteSuffix);
    const QByteArray startedName = QFile::encodeName(started.name);
    QFile file;
    file.open(started.descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    // Renamed while still open and locked, so that no other run takes it for abandoned.
    saved = ::fchmod(started.descriptor, DefaultFileMode()) == 0 && picture.save(&file, "PNG") &&
            file.flush() &&
            ::renameat(folder, startedName.constData(), folder,
                       QFile::encodeName(target.fileName()).constData()) == 0;
    if (!saved) ::unlinkat(folder, startedName.constData(), 0);
  } catch (const FileError&) {
    saved = false;  // the folder cannot be written: the caller reports the picture as not saved
  }
  ::close(folder);
  return saved;
}

}  // namespace vintra
