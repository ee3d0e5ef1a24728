#pragma once

#include <QFile>
#include <QString>
#include <memory>
#include <optional>

namespace vintra {

// The folder of one game resource file below Vintra's folder, reached without following any
// symbolic link: every folder on the way is opened with O_NOFOLLOW from the one before, and the
// folder reached must lie inside Vintra's folder. The file is then read, written and replaced
// through that open folder, so a link put on the way later changes nothing, and a file that is
// itself a link is never read or written.
//   auto folder = ResourceFolder::open(vintraFolder, "game/proxyv2.bin");
//   if (folder && folder->md5() != expected) { auto download = folder->createDownload(); ... }
class ResourceFolder {
 public:
  // Opens the folder of `relativeFile` ("a/b/file"). Nothing when a folder on the way is a link
  // or no folder, when the file is a link or a folder, or when the folder reached is not inside
  // vintraFolder. A missing folder is not made: FileError says so.
  static std::optional<ResourceFolder> open(const QString& vintraFolder,
                                            const QString& relativeFile);

  ResourceFolder(ResourceFolder&& other) noexcept;
  ResourceFolder& operator=(ResourceFolder&& other) noexcept;
  ResourceFolder(const ResourceFolder&) = delete;
  ResourceFolder& operator=(const ResourceFolder&) = delete;
  ~ResourceFolder();

  // The MD5 digest of the file, or "FileNotFound" when there is none. A file that cannot be read
  // raises FileError.
  QString md5() const;

  // A new empty owner-only file beside the resource file, open for reading and writing, to
  // download into; it is removed when the folder is closed unless install() took it. Downloads of
  // the file that a killed run left behind are removed first, never one that a running Vintra is
  // still writing. Raises FileError when it cannot be made.
  QFile& createDownload();
  // Replaces the resource file with the download in one rename. Raises FileError when that fails.
  void install();

 private:
  ResourceFolder(int folder, QString fileName);

  int folder_;
  QString fileName_;
  QString downloadName_;
  std::unique_ptr<QFile> download_;
};

}  // namespace vintra
