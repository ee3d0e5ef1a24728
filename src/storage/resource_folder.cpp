/*
 * Checks and replaces one resource file by names relative to a folder descriptor that stays open,
 * instead of by full paths. open() walks to the folder and vets it, md5() tells whether the file
 * is current, createDownload() supplies a file in the same folder, and install() renames that over
 * the target. The object owns both the descriptor and the pending download, so its destructor
 * cleans up after a download that was not installed.
 */
#include "storage/resource_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <utility>

#include "base/error.h"
#include "base/write_in_progress.h"
#include "codec/md5.h"

namespace vintra {

namespace {

QByteArray NativeName(const QString& name) { return QFile::encodeName(name); }

// The path the system gives an open folder, with every link resolved.
QString PathOfOpenFolder(int folder) {
  const QString link = QStringLiteral("/proc/self/fd/%1").arg(folder);
  return QFileInfo(link).symLinkTarget();
}

// The added "/" keeps a sibling out: "/data/vintra2" starts with "/data/vintra" but not with
// "/data/vintra/". An empty folder, which canonicalFilePath() gives for a missing path, contains
// nothing.
bool IsInside(const QString& path, const QString& folder) {
  return !folder.isEmpty() && (path == folder || path.startsWith(folder + u'/'));
}

}  // namespace

ResourceFolder::ResourceFolder(int folder, QString fileName)
    : folder_(folder), fileName_(std::move(fileName)) {}

// The -1 and the emptied pointer leave the source with nothing to close or unlink when it is
// destroyed.
ResourceFolder::ResourceFolder(ResourceFolder&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)),
      fileName_(std::move(other.fileName_)),
      downloadName_(std::move(other.downloadName_)),
      download_(std::move(other.download_)) {}

// Swapping hands this object's old descriptor and download to `other`, whose destructor then
// releases them.
ResourceFolder& ResourceFolder::operator=(ResourceFolder&& other) noexcept {
  std::swap(folder_, other.folder_);
  std::swap(fileName_, other.fileName_);
  std::swap(downloadName_, other.downloadName_);
  std::swap(download_, other.download_);
  return *this;
}

ResourceFolder::~ResourceFolder() {
  // Removed while still open and locked, so no other run takes it for a left-over meanwhile.
  if (download_) ::unlinkat(folder_, NativeName(downloadName_).constData(), 0);
  if (folder_ >= 0) ::close(folder_);
}

std::optional<ResourceFolder> ResourceFolder::open(const QString& vintraFolder,
                                                   const QString& relativeFile) {
  // Empty parts are dropped, so a leading "/" does not make the path absolute.
  QStringList segments = relativeFile.split(u'/', Qt::SkipEmptyParts);
  if (segments.isEmpty()) return std::nullopt;
  const QString fileName = segments.takeLast();
  // Vintra's own folder may sit behind links of the user's (a home folder elsewhere, say); only
  // what lies below it must not.
  int folder = ::open(NativeName(vintraFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (const QString& segment : segments) {
    if (folder < 0) break;
    const int next = ::openat(folder, NativeName(segment).constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(folder);
    folder = next;
  }
  if (folder < 0 && errno == ENOENT) throw FileError(QString::fromLocal8Bit(std::strerror(errno)));
  if (folder < 0) return std::nullopt;
  // Takes ownership of the descriptor before the checks, so the early return below closes it.
  ResourceFolder opened(folder, fileName);
  struct stat file {};
  // fstatat fails when the file does not exist, so an absent file passes and can still be
  // downloaded.
  const bool fileIsLinkOrFolder =
      ::fstatat(folder, NativeName(fileName).constData(), &file, AT_SYMLINK_NOFOLLOW) == 0 &&
      !S_ISREG(file.st_mode);
  // O_NOFOLLOW does not stop "..": for "game/../../x" the walk ends in the parent of vintraFolder,
  // and this comparison rejects it. The canonical form is needed because the open folder's path
  // has its links resolved as well.
  const QString canonicalFolder = QFileInfo(vintraFolder).canonicalFilePath();
  if (fileIsLinkOrFolder || !IsInside(PathOfOpenFolder(folder), canonicalFolder)) {
    return std::nullopt;
  }
  return opened;
}

QString ResourceFolder::md5() const {
  const int file =
      ::openat(folder_, NativeName(fileName_).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (file < 0) {
    if (errno == ENOENT) return QString::fromLatin1(kMd5FileNotFound);
    throw FileError(QStringLiteral("Cannot open %1 for reading: %2")
                        .arg(fileName_, QString::fromLocal8Bit(std::strerror(errno))));
  }
  QFile reader;
  reader.open(file, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
  return Md5Stream(reader);
}

QFile& ResourceFolder::createDownload() {
  const QString suffix = QStringLiteral(".download");
  RemoveAbandonedWrites(folder_, fileName_, suffix);
  const WriteInProgress started = StartWriteBeside(folder_, fileName_, suffix);
  download_ = std::make_unique<QFile>();
  downloadName_ = started.name;
  download_->open(started.descriptor, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle);
  return *download_;
}

void ResourceFolder::install() {
  if (!download_) throw FileError(QStringLiteral("Nothing was downloaded for %1").arg(fileName_));
  // Renamed while still open and locked, so no other run takes it for a left-over meanwhile.
  if (!download_->flush()) {
    throw FileError(QStringLiteral("Cannot write the download of %1: %2")
                        .arg(fileName_, download_->errorString()));
  }
  // Both names are resolved in folder_, so the rename stays within one folder. On failure
  // download_ remains set, and the destructor removes the file.
  if (::renameat(folder_, NativeName(downloadName_).constData(), folder_,
                 NativeName(fileName_).constData()) != 0) {
    throw FileError(QStringLiteral("Cannot install %1: %2")
                        .arg(fileName_, QString::fromLocal8Bit(std::strerror(errno))));
  }
  download_.reset();  // it is the resource file now
}

}  // namespace vintra
