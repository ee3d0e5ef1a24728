#include "remote/game_resource_update.h"

#include <QDir>
#include <QFile>
#include <exception>
#include <optional>

#include "base/error.h"
#include "base/log.h"
#include "base/threads.h"
#include "codec/md5.h"
#include "net/file_download.h"
#include "storage/data_paths.h"
#include "storage/resource_folder.h"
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

// Downloads into a new file beside the target and moves it into place (one rename, so the target
// is always either the old file or the complete new one) only when its digest is the expected
// one. Whatever goes wrong, the old file stays and the downloaded file is removed.
void DownloadAndInstall(const ResourceEntry& entry, const QString& target, ResourceFolder& folder,
                        const ReportBytes& report) {
  QFile& download = folder.createDownload();
  const long status = DownloadToFile(entry.url, download, report);
  if (status >= 400) {
    VtLogFormat(QStringLiteral("\"%s\" answered with HTTP status %d"), entry.url, status);
  }
  if (!download.seek(0)) {
    throw FileError(QStringLiteral("Cannot read back the download of %1: %2")
                        .arg(target, download.errorString()));
  }
  const QString downloaded = Md5Stream(download);
  const QString expected = entry.hash.toLower();
  if (downloaded != expected) {
    VtLogFormat(QStringLiteral("Not installing \"%s\": the download's MD5 is %s, expected %s"),
                target, downloaded, expected);
    return;
  }
  folder.install();
}

// Where an element's file goes: its path, and its folder reached below Vintra's folder without
// following links. A folder that does not exist yet leaves `folder` empty and says why.
struct ResourceTarget {
  QString path;
  std::optional<ResourceFolder> folder;
  QString missingFolder;
};

// Nothing when the name does not lead to a file of its own inside Vintra's folder.
std::optional<ResourceTarget> TargetOf(const QString& vintraFolder, const QString& name) {
  const std::optional<QString> path = ResourcePath(vintraFolder, name);
  if (!path) return std::nullopt;
  ResourceTarget target{*path, std::nullopt, QString()};
  try {
    target.folder = ResourceFolder::open(vintraFolder, QDir(vintraFolder).relativeFilePath(*path));
    if (!target.folder) return std::nullopt;
  } catch (const FileError& missing) {
    target.missingFolder = missing.message();
  }
  return target;
}

QString DigestOf(const ResourceTarget& target) {
  return target.folder ? target.folder->md5() : QString::fromLatin1(kMd5FileNotFound);
}

void UpdateElement(const Json& element, const QString& vintraFolder, const ReportBytes& report) {
  const ResourceEntry entry = ReadEntry(element);
  std::optional<ResourceTarget> target = TargetOf(vintraFolder, entry.name);
  if (!target) {
    VtLogFormat(QStringLiteral("Refused resource \"%s\": it does not name a file inside \"%s\""),
                entry.name, vintraFolder);
    return;
  }
  if (DigestOf(*target).toLower() == entry.hash.toLower()) return;

  VtLogFormat(QStringLiteral("Begin update \"%s\" localize at \"%s\" with url \"%s\""), entry.name,
              target->path, entry.url);
  if (!target->folder) {
    VtLogFormat(QStringLiteral("Cannot create a file beside \"%s\": %s"), target->path,
                target->missingFolder);
  } else {
    try {
      DownloadAndInstall(entry, target->path, *target->folder, report);
    } catch (const Error& error) {
      VtLog(Describe(error));
    }
  }
  VtLog(DigestOf(*target));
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
