/*
 * Creates locked temporary files beside a target and clears those whose lock is free. Both sides
 * take the same flock and then check that the name still leads to the file they opened, which
 * settles the race between a run creating a file and another one sweeping.
 */
#include "base/write_in_progress.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>

#include "base/error.h"

namespace vintra {

namespace {

// Whether the name in the folder is the open file itself.
bool NamesOpenFile(int folder, const QByteArray& name, int file) {
  // Device and inode together identify a file. A symbolic link under the name is compared as
  // itself, not as what it points to.
  struct stat named {};
  struct stat opened {};
  return ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstat(file, &opened) == 0 && named.st_dev == opened.st_dev &&
         named.st_ino == opened.st_ino;
}

}  // namespace

WriteInProgress StartWriteBeside(int folder, const QString& target, const QString& suffix) {
  // A run that clears abandoned writes may take a new file before it is locked; then it is made
  // again under another name.
  constexpr int kAttempts = 8;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // The number is padded to eight lower-case digits, so 0x1a2b gives <target>.00001a2b<suffix>.
    // RemoveAbandonedWrites matches this very form; change both together.
    const QString name =
        target + u'.' +
        QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0')) +
        suffix;
    const QByteArray nativeName = QFile::encodeName(name);
    const int file = ::openat(folder, nativeName.constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // A failed creation raises at once, even for a name already taken; only a file lost to a sweep
    // leads to another attempt.
    if (file < 0) {
      throw FileError(QStringLiteral("Cannot create a file beside \"%1\": %2")
                          .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // The lock fails while a sweep holds the file, and the name check fails once a sweep has
    // unlinked it.
    if (::flock(file, LOCK_EX | LOCK_NB) == 0 && NamesOpenFile(folder, nativeName, file)) {
      return {file, name};
    }
    ::close(file);
  }
  throw FileError(QStringLiteral("Cannot create a file beside \"%1\"").arg(target));
}

void RemoveAbandonedWrites(int folder, const QString& target, const QString& suffix) {
  // closedir also closes the descriptor it was given, so the listing works on a duplicate and the
  // caller's stays open. The two share one read position, hence the rewind.
  const int listing = ::dup(folder);
  DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (entries == nullptr) {
    if (listing >= 0) ::close(listing);
    return;
  }
  ::rewinddir(entries);
  // Both parts are escaped, so a dot in the target matches only a dot.
  const QRegularExpression names(
      QStringLiteral("^%1\\.[0-9a-f]{8}%2$")
          .arg(QRegularExpression::escape(target), QRegularExpression::escape(suffix)));
  while (const dirent* entry = ::readdir(entries)) {
    if (!names.match(QFile::decodeName(entry->d_name)).hasMatch()) continue;
    const int file = ::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0) continue;
    // Getting the lock shows that no run holds the file. The name is checked afterwards because it
    // may have been moved or reused since the open.
    if (::flock(file, LOCK_EX | LOCK_NB) == 0 && NamesOpenFile(folder, entry->d_name, file)) {
      ::unlinkat(folder, entry->d_name, 0);
    }
    ::close(file);
  }
  ::closedir(entries);
}

}  // namespace vintra
