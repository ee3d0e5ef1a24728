#pragma once

#include <sys/stat.h>

#include <QFile>
#include <QString>

namespace vintra {

// Sets the process's umask for the life of the guard, then puts the previous one back.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(umask(mask)) {}
  ~ScopedUmask() { umask(previous_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

// The permission bits of a file (0600, 0644, ...); -1 when there is no such file.
inline int PermissionBits(const QString& path) {
  struct stat status {};
  if (stat(QFile::encodeName(path).constData(), &status) != 0) return -1;
  return static_cast<int>(status.st_mode & 07777);
}

// Gives an existing file exactly these permission bits.
inline bool SetPermissionBits(const QString& path, int bits) {
  return chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(bits)) == 0;
}

}  // namespace vintra
