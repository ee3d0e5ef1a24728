/*
 * Produces two distinguishable versions of each kind of file, a short A and a longer B, by driving
 * the production code that writes it. FileWriterOf installs OS services that can be redirected and
 * picks the function for a kind. The data, account and backup writers find their folder through
 * those services, so they redirect them before touching storage; the other three build their
 * target from the folder argument. Content depends on the version alone, so a file in one folder
 * can be compared with a reference written to another.
 */
#include "programs/kill_write_loop/file_writers.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>

#include "base/settings.h"
#include "codec/text_cipher.h"
#include "gui/game_window/screenshot_file.h"
#include "ports/linux_os_services.h"
#include "service/storage/sqlite_store.h"
#include "storage/account_config.h"
#include "storage/data_paths.h"
#include "storage/resource_folder.h"
#include "storage/resource_manager.h"
#include "support/killed_files.h"

namespace vintra::test {

namespace {

namespace names = killed_files;

// The machine as the writers see it: its data and Documents folders are the folder being
// written, and its device id, which is all the data file holds, can be set.
class FolderOsServices : public LinuxOsServices {
 public:
  QString dataFolder() const override { return folder_; }
  QString documentsFolder() const override { return folder_; }
  QString deviceId() const override { return deviceId_; }

  void set(const QString& folder, const QString& deviceId) {
    folder_ = folder;
    deviceId_ = deviceId;
  }

 private:
  QString folder_;
  QString deviceId_;
};

// Version B is much longer than A, so that a write of B takes a while and a cut shows.
QString DeviceIdOf(Version version) {
  return version == Version::A ? QStringLiteral("device-A")
                               : QStringLiteral("device-B;").repeated(64);
}

void WriteDataFile(FolderOsServices& os, const QString& folder, Version version) {
  // This must come first: saving takes both the path and the content from the installed services.
  os.set(folder, DeviceIdOf(version));
  TResourceManager().Save();
}

void WriteAccountFile(FolderOsServices& os, const QString& folder, Version version) {
  // The id stays that of A for both versions, so only the cookies and the amount tell them apart.
  os.set(folder, DeviceIdOf(Version::A));
  const auto account = TAccountConfig::Load(QString::fromUtf8(names::kAccountName));
  QStringList cookies;
  // One cookie for A and 40 for B; the first is "cookie0=value0; Path=/", as arg fills both places
  // marked %1.
  for (int i = 0; i < (version == Version::A ? 1 : 40); ++i) {
    cookies.append(QStringLiteral("cookie%1=value%1; Path=/").arg(i));
  }
  account->SetCookies(cookies);
  account->SetBossGoodsAmount(version == Version::A ? 1 : 2);
  account->Save();
}

// Version A has no backup yet; version B is the one Load has made.
void WriteDataBackup(FolderOsServices& os, const QString& folder, Version version) {
  os.set(folder, DeviceIdOf(Version::A));
  // Load needs a data file to back up, so the first call in a folder saves one.
  if (!QFile::exists(DataFilePath())) TResourceManager().Save();
  if (version == Version::A) {
    // The result is ignored because there is no backup to remove on the first write of A.
    QFile::remove(DataBackupFilePath());
  } else {
    TResourceManager().Load();
  }
}

QImage PictureOf(Version version) {
  if (version == Version::A) {
    QImage small(64, 48, QImage::Format_RGB32);
    small.fill(Qt::red);
    return small;
  }
  // qRgb keeps the low 8 bits of each channel, so x = 100, y = 50 gives 238, 136, 86. Such varied
  // pixels leave an image format less to compress than the single colour of A.
  QImage large(800, 600, QImage::Format_RGB32);
  for (int y = 0; y < large.height(); ++y) {
    for (int x = 0; x < large.width(); ++x) large.setPixel(x, y, qRgb(x * 7 + y, x * y, x ^ y));
  }
  return large;
}

void WriteScreenshot(const QString& folder, Version version) {
  // Drawn once and reused by each write. The order must follow the enum, whose value is the index.
  static const QImage pictures[] = {PictureOf(Version::A), PictureOf(Version::B)};
  const QString path = folder + u'/' + QLatin1String(names::kScreenshotFile);
  if (!SaveScreenshotFile(pictures[static_cast<int>(version)], path)) {
    throw std::runtime_error("the screenshot was not saved");
  }
}

QByteArray MovieOf(Version version) {
  // A fixed seed gives the same bytes in each run, 64 KiB for A and 2 MiB for B.
  std::mt19937 bytes(version == Version::A ? 1 : 2);
  QByteArray plain(version == Version::A ? 64 * 1024 : 2 * 1024 * 1024, '\0');
  for (char& byte : plain) byte = static_cast<char>(bytes());
  const CipherPair pair = Settings::instance().moviePair();
  return EncryptBytes(plain, pair.key, pair.vector);
}

// As the resource update installs a download whose digest it has checked.
void WriteGameMovie(const QString& folder, Version version) {
  static const QByteArray movies[] = {MovieOf(Version::A), MovieOf(Version::B)};
  const QByteArray& movie = movies[static_cast<int>(version)];
  // Only the file name comes from the usual movie path; the folder is the one passed in.
  std::optional<ResourceFolder> target =
      ResourceFolder::open(folder, QFileInfo(GameMoviePath()).fileName());
  if (!target) throw std::runtime_error("the movie's folder cannot be opened");
  QFile& download = target->createDownload();
  // Checked before install, so that a short write is not put in place as the movie.
  if (download.write(movie) != movie.size()) throw std::runtime_error("the movie was not written");
  target->install();
}

void WriteServiceDatabase(const QString& folder, Version version) {
  // One store per folder, kept open until the process ends, so repeated writes go through the same
  // store instead of opening the database each time.
  static std::map<QString, std::unique_ptr<service::ServiceStore>> stores;
  std::unique_ptr<service::ServiceStore>& store = stores[folder];
  if (!store) {
    store =
        std::make_unique<service::SqliteStore>(folder + u'/' + QLatin1String(names::kDatabaseFile));
  }
  service::BossConfig config{QString::fromLatin1(names::kBossConfigId),
                             version == Version::A ? QStringLiteral("A") : QStringLiteral("B"),
                             {}};
  for (int turn = 0; turn < (version == Version::A ? 1 : 50); ++turn) {
    config.buffs.append(QStringLiteral("buff of turn %1").arg(turn));
  }
  // Both versions use the same device key and configuration id, so they differ only in name and
  // number of buffs, 1 or 50.
  store->saveBossConfig(store->keyForDevice(QString::fromLatin1(names::kDeviceId)), config);
}

}  // namespace

std::optional<WriteVersion> FileWriterOf(const QString& kind) {
  auto services = std::make_unique<FolderOsServices>();
  // The installed services own this object and the writers below only refer to it. A second call
  // would replace and destroy it, leaving an earlier writer with a dangling reference.
  FolderOsServices& os = *services;
  installOsServices(std::move(services));
  using namespace std::placeholders;
  const std::map<QString, WriteVersion> writers{
      {names::kDataFile, std::bind(WriteDataFile, std::ref(os), _1, _2)},
      {names::kAccountFile, std::bind(WriteAccountFile, std::ref(os), _1, _2)},
      {names::kDataBackup, std::bind(WriteDataBackup, std::ref(os), _1, _2)},
      {names::kScreenshot, WriteScreenshot},
      {names::kGameMovie, WriteGameMovie},
      {names::kServiceDatabase, WriteServiceDatabase},
  };
  const auto found = writers.find(kind);
  if (found == writers.end()) return std::nullopt;
  return found->second;
}

}  // namespace vintra::test
