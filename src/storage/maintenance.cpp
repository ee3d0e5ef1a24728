#include "storage/maintenance.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <exception>
#include <functional>

#include "base/log.h"
#include "ports/browser_data.h"
#include "storage/data_paths.h"
#include "storage/delete_directory.h"

namespace vintra {

namespace {

// Maintenance must never disturb its caller, so a failure ends only the step it happened in.
void IgnoringFailures(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

QFileInfoList FilesDirectlyIn(const QString& folder) {
  return QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
}

QFileInfoList SubfoldersDirectlyIn(const QString& folder) {
  return QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

void DeleteLoggedFile(const QFileInfo& file) {
  const QString path = file.absoluteFilePath();
  VtLogFormat(QStringLiteral("delete file: %s"), path);
  QFile::remove(path);
}

// The log files are named "logs-<session GUID>.txt". The "." is left unescaped, so any character
// may stand before "txt". Each run builds its own pattern: runs may overlap on two threads.
QRegularExpression LogFileNamePattern() {
  return QRegularExpression(QStringLiteral(
      "^logs-[0-9a-zA-Z]{8}-[0-9a-zA-Z]{4}-[0-9a-zA-Z]{4}-[0-9a-zA-Z]{4}-[0-9a-zA-Z]{12}.txt$"));
}

// True when the last change lies at least `minutes` whole minutes from now, before or after.
bool ModifiedAtLeastMinutesAway(const QFileInfo& file, int minutes) {
  const QDateTime modified = file.lastModified();
  if (!modified.isValid()) return false;
  const qint64 wholeMinutes = qAbs(modified.msecsTo(QDateTime::currentDateTime())) / 60'000;
  return wholeMinutes >= minutes;
}

// Deletes every subfolder directly in `folder` that `isKept` spares, then every file in it.
void EmptyFolder(const QString& folder, const std::function<bool(const QString&)>& isKept) {
  for (const QFileInfo& subfolder : SubfoldersDirectlyIn(folder)) {
    const QString path = subfolder.absoluteFilePath();
    if (!isKept(path)) DeleteDirectory(path);
  }
  for (const QFileInfo& file : FilesDirectlyIn(folder)) {
    DeleteLoggedFile(file);
  }
}

}  // namespace

void CleanTrash(const QString& vintraFolder, int lastModified) {
  IgnoringFailures([&] {
    VtLog(QStringLiteral("Begin Clean Tool Logs"));
    if (!QFileInfo(vintraFolder).isDir()) return;
    const QRegularExpression logFileName = LogFileNamePattern();
    for (const QFileInfo& file : FilesDirectlyIn(vintraFolder)) {
      IgnoringFailures([&] {
        if (logFileName.match(file.fileName()).hasMatch() &&
            ModifiedAtLeastMinutesAway(file, lastModified)) {
          DeleteLoggedFile(file);
        }
      });
    }
  });
}

void CleanFlashCache(const QString& appDataFolder) {
  IgnoringFailures([&] {
    VtLog(QStringLiteral("Begin Clean Flash Cache"));
    const QString adobeFolder = appDataFolder + QStringLiteral("/.adobe/Flash_Player");
    if (!QFileInfo(adobeFolder).isDir()) return;
    EmptyFolder(adobeFolder, [](const QString&) { return false; });

    const QString macromediaFolder = appDataFolder + QStringLiteral("/.macromedia/Flash_Player");
    if (!QFileInfo(macromediaFolder).isDir()) return;
    EmptyFolder(macromediaFolder, [](const QString& path) {
      return path.contains(QStringLiteral("macromedia.com"), Qt::CaseSensitive);
    });
  });
}

void CleanIECache() {
  IgnoringFailures([] { browserData().clearHttpCache(); });
  IgnoringFailures([] { browserData().clearCookies(); });
}

void CleanBrowserData(const QString& vintraFolder) {
  IgnoringFailures([&] {
    VtLog(QStringLiteral("Begin Clean Browser Data"));
    const QString profileFolder = BrowserProfileFolder(vintraFolder);
    if (QFileInfo(profileFolder).isDir()) DeleteDirectory(profileFolder);
  });
}

}  // namespace vintra
