#include "storage/data_paths.h"

#include <algorithm>

#include "codec/md5.h"
#include "ports/linux_os_services.h"
#include "ports/os_services.h"

namespace vintra {

namespace {

// The longest file name, in bytes, that the file systems Vintra runs on take.
constexpr qsizetype kLongestFileName = 255;

constexpr QLatin1String kDataFileName("Data.vt");
constexpr QLatin1String kDataBackupFileName("Data_Backup_221018.vt");
constexpr QLatin1String kAccountsFolderName("Configs");
constexpr QLatin1String kBrowserProfileFolderName("EBWebView");
constexpr QLatin1String kBrowserCacheFolderName("cache");
// The web engine keeps its own files (the default profile's) in the application's data folder,
// which is Vintra's folder.
constexpr QLatin1String kWebEngineFolderName("QtWebEngine");
constexpr QLatin1String kGameMovieFileName("proxyv2.bin");
constexpr QLatin1String kLogFilePrefix("logs-");
constexpr QLatin1String kLogFileSuffix(".txt");

QString InFolder(const QString& folder, QLatin1String name) { return folder + u'/' + name; }

}  // namespace

QString VintraFolder() { return osServices().dataFolder(); }

QString DataFilePath() { return InFolder(VintraFolder(), kDataFileName); }

QString DataBackupFilePath() { return InFolder(VintraFolder(), kDataBackupFileName); }

QString AccountsFolder() { return InFolder(VintraFolder(), kAccountsFolderName); }

QString GameMoviePath() { return InFolder(VintraFolder(), kGameMovieFileName); }

// A long account name makes an encoded name that no file system takes as a file name; such an
// account is kept under a digest of its encoded name instead. The prefix keeps those names apart
// from encoded names, which are upper-case hexadecimal.
QString AccountFilePath(const QString& encodedName) {
  const QString suffix = QStringLiteral(".vt");
  const QString fileName = (encodedName + suffix).toUtf8().size() <= kLongestFileName
                               ? encodedName + suffix
                               : QStringLiteral("long-") + Md5Text(encodedName) + suffix;
  return AccountsFolder() + u'/' + fileName;
}

QString BrowserProfileFolder(const QString& vintraFolder) {
  return InFolder(vintraFolder, kBrowserProfileFolderName);
}

QString BrowserCacheFolder(const QString& vintraFolder) {
  return InFolder(vintraFolder, kBrowserCacheFolderName);
}

QString LogFileName(const QString& sessionId) {
  return kLogFilePrefix + sessionId + kLogFileSuffix;
}

bool IsVintraOwnName(const QString& name) {
  const QLatin1String ownNames[] = {kDataFileName,           kDataBackupFileName,
                                    kAccountsFolderName,     kBrowserProfileFolderName,
                                    kBrowserCacheFolderName, kWebEngineFolderName,
                                    kKeptMachineIdFileName,  kDeviceSecretFileName};
  const bool isOwnName = std::any_of(std::begin(ownNames), std::end(ownNames), [&](auto own) {
    return name.compare(own, Qt::CaseInsensitive) == 0;
  });
  return isOwnName || (name.startsWith(kLogFilePrefix, Qt::CaseInsensitive) &&
                       name.endsWith(kLogFileSuffix, Qt::CaseInsensitive));
}

}  // namespace vintra
