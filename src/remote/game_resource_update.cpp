#include "remote/game_resource_update.h"

#include <QFile>
#include <QTemporaryFile>
#include <exception>
#include <filesystem>
#include <system_error>

#include "base/error.h"
#include "base/log.h"
#include "base/threads.h"
#include "codec/md5.h"
#include "net/file_download.h"
#include "storage/data_paths.h"
#include "storage/resource_path.h"

namespace vintra {

namespace {

using ReportBytes = std::function<void(qint64 received, qint64 expected)>;

struct ResourceEntry {
  QString name;
  QString hash;
  QString url;
};

// Removes leading and trailing characters with a code of 32 or less.
QString TrimControlsAndSpaces(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin].unicode() <= 32) ++begin;
  while (end > begin && text[end - 1].unicode() <= 32) --end;
  return text.mid(begin, end - begin);
}

ResourceEntry ReadEntry(const Json& element) {
  return {TrimControlsAndSpaces(Lookup<QString>(element, "name")),
          TrimControlsAndSpaces(Lookup<QString>(element, "hash")),
          TrimControlsAndSpaces(Lookup<QString>(element, "url"))};
}

QString Describe(const std::exception& error) {
  const auto* own = dynamic_cast<const Error*>(&error);
  if (own == nullptr) return QString::fromUtf8(error.what());
  return QString::fromStdString(own->typeName()) + QStringLiteral(": ") + own->message();
}

std::filesystem::path FileSystemPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Downloads into a temporary file beside the target and moves it into place (one rename, so the
// target is always either the old file or the complete new one) only when its digest is the
// expected one. Whatever goes wrong, the old file stays and the temporary file is removed.
void DownloadAndInstall(const ResourceEntry& entry, const QString& target,
                        const ReportBytes& report) {
  QTemporaryFile download(target + QStringLiteral(".XXXXXX.download"));
  if (!download.open()) {
    VtLogFormat(QStringLiteral("Cannot create a file beside \"%s\": %s"), target,
                download.errorString());
    return;
  }
  const long status = DownloadToFile(entry.url, download, report);
  if (status >= 400) {
    VtLogFormat(QStringLiteral("\"%s\" answered with HTTP status %d"), entry.url, status);
  }
  if (!download.seek(0)) {
    throw FileError(
        QStringLiteral("Cannot read back %1: %2").arg(download.fileName(), download.errorString()));
  }
  const QString downloaded = Md5Stream(download);
  const QString expected = entry.hash.toLower();
  if (downloaded != expected) {
    VtLogFormat(QStringLiteral("Not installing \"%s\": the download's MD5 is %s, expected %s"),
                target, downloaded, expected);
    return;
  }
  download.close();
  std::error_code error;
  std::filesystem::rename(FileSystemPath(download.fileName()), FileSystemPath(target), error);
  if (error) {
    VtLogFormat(QStringLiteral("Cannot install \"%s\": %s"), target,
                QString::fromStdString(error.message()));
    return;
  }
  download.setAutoRemove(false);  // it is the target now
}

void UpdateElement(const Json& element, const QString& vintraFolder, const ReportBytes& report) {
  const ResourceEntry entry = ReadEntry(element);
  const std::optional<QString> target = ResourcePath(vintraFolder, entry.name);
  if (!target) {
    VtLogFormat(QStringLiteral("Refused resource \"%s\": it does not name a file inside \"%s\""),
                entry.name, vintraFolder);
    return;
  }
  if (Md5File(*target).toLower() == entry.hash.toLower()) return;

  VtLogFormat(QStringLiteral("Begin update \"%s\" localize at \"%s\" with url \"%s\""), entry.name,
              *target, entry.url);
  try {
    DownloadAndInstall(entry, *target, report);
  } catch (const Error& error) {
    VtLog(Describe(error));
  }
  VtLog(Md5File(*target));
}

}  // namespace

void UpdateResourceFiles(const Json& resources, const QString& vintraFolder,
                         const std::function<void(const ResourceProgress&)>& progress) {
  if (!resources.is_array()) {
    VtLog(QStringLiteral("The resource list is not an array; nothing is updated"));
    return;
  }
  const int count = static_cast<int>(resources.size());
  for (int index = 0; index < count; ++index) {
    const auto report = [&](qint64 received, qint64 expected) {
      if (progress) progress({index, count, received, expected});
    };
    // Nothing may escape: one element's failure only ends that element.
    try {
      report(0, -1);
      UpdateElement(resources[static_cast<std::size_t>(index)], vintraFolder, report);
    } catch (const std::exception& error) {
      VtLogFormat(QStringLiteral("Resource %d not updated: %s"), index, Describe(error));
    }
  }
}

void UpdateGameResource(TResourceManager& resources) {
  const Json list = resources.Resources();
  if (!list.is_array() || list.empty()) return;
  resources.IsLasted = false;
  const QString folder = VintraFolder();
  runInPool([&resources, list, folder] {
    try {
      UpdateResourceFiles(list, folder, [&resources](const ResourceProgress& progress) {
        runOnUi([&resources, progress] {
          if (resources.OnProgress) resources.OnProgress(progress);
        });
      });
    } catch (const std::exception& failure) {
      VtLogFormat(QStringLiteral("Resource update failed: %s"), QString::fromUtf8(failure.what()));
    }
    // The game window waits for this step, so it runs whatever happened above.
    runOnUi([&resources] {
      resources.IsLasted = true;
      VtLog(QStringLiteral("All Resource Updated"));
      if (resources.OnUpdated) {
        VtLog(QStringLiteral("Found Resource Updated Event Executor. Execute Event"));
        resources.OnUpdated();
      }
    });
  });
}

}  // namespace vintra
