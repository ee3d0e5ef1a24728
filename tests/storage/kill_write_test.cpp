// Vintra killed while it writes one of its files must find that file whole when it starts again:
// the old version or the new one, never a cut one, and no left-overs piling up beside it. A child
// writes the file again and again, alternating two versions, and is killed at a random point.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <random>

#include "base/settings.h"
#include "codec/ascii_json.h"
#include "codec/md5.h"
#include "service/storage/sqlite_store.h"
#include "storage/account_config.h"
#include "storage/enciphered_file.h"
#include "storage/game_movie.h"
#include "storage/tool_config.h"
#include "support/killed_files.h"

namespace vintra {
namespace {

namespace names = test::killed_files;

// Several children at a time, each in a folder of its own, so that the kills stay quick even when
// each start is slow.
constexpr int kLanes = 4;
constexpr int kKillsPerKind = 200;
constexpr int kLongestDelayUs = 20000;
constexpr int kStartTimeoutMs = 30000;
// A write that a kill cuts may leave one temporary file; a later run must not add to it.
constexpr qsizetype kMostLeftOvers = 1;

// What the file holds as Vintra's own reader reads it.
using Reader = std::function<QString(const QString& path)>;

struct KilledFile {
  const char* kind;
  QStringList files;  // the files the kind writes, inside the folder
  Reader read;
  bool sameBytes;          // whether a whole file holds exactly the bytes its writer wrote
  QStringList companions;  // other files that belong beside them (SQLite's own)
};

QString ReadEnciphered(const QString& path) {
  const std::optional<QString> text = ReadEncipheredFile(path, Settings::instance().dataPair());
  if (!text) throw std::runtime_error("an empty first line");
  return *text;
}

QString ReadDataFile(const QString& path) {
  return QString::fromStdString(
      WriteAsciiJson(TToolConfig::FromJsonText(ReadEnciphered(path))->ToJson()));
}

QString ReadAccountFile(const QString& path) {
  return QString::fromStdString(
      WriteAsciiJson(TAccountConfig::FromJsonText(ReadEnciphered(path))->ToJson()));
}

QString ReadScreenshot(const QString& path) {
  const QImage picture(path, "PNG");
  if (picture.isNull()) throw std::runtime_error("not a PNG picture");
  const QByteArray pixels(reinterpret_cast<const char*>(picture.constBits()),
                          picture.sizeInBytes());
  return QStringLiteral("%1x%2 %3")
      .arg(picture.width())
      .arg(picture.height())
      .arg(Md5Bytes(pixels));
}

QString ReadMovieDigest(const QString& path) {
  return Md5Bytes(ReadGameMovie(path, Settings::instance().moviePair()));
}

QString ReadServiceDatabase(const QString& path) {
  service::SqliteStore store(path);
  QString read;
  for (const service::BossConfig& config :
       store.bossConfigs(store.keyForDevice(QString::fromLatin1(names::kDeviceId)))) {
    read += config.id + u'|' + config.name + u'|' + config.buffs.join(u',') + u';';
  }
  return read;
}

QString AccountFile() {
  return QStringLiteral("Configs/") + EncodedAccountName(QString::fromUtf8(names::kAccountName)) +
         QStringLiteral(".vt");
}

const KilledFile kKilledFiles[] = {
    {names::kDataFile, {"Data.vt"}, ReadDataFile, true, {}},
    {names::kAccountFile, {AccountFile()}, ReadAccountFile, true, {}},
    {names::kDataBackup, {"Data.vt", "Data_Backup_221018.vt"}, ReadDataFile, true, {}},
    {names::kScreenshot, {names::kScreenshotFile}, ReadScreenshot, true, {}},
    {names::kGameMovie, {"proxyv2.bin"}, ReadMovieDigest, true, {}},
    {names::kServiceDatabase,
     {names::kDatabaseFile},
     ReadServiceDatabase,
     false,
     {QString(names::kDatabaseFile) + "-wal", QString(names::kDatabaseFile) + "-shm",
      QString(names::kDatabaseFile) + "-journal"}},
};

// One version of one file: missing, what it reads as, or why it does not read.
struct FileState {
  QString read;
  QByteArray bytes;

  static FileState Of(const KilledFile& kind, const QString& path) {
    QFile file(path);
    if (!file.exists()) return {QStringLiteral("missing"), {}};
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    try {
      return {kind.read(path), kind.sameBytes ? bytes : QByteArray()};
    } catch (const std::exception& error) {
      return {QStringLiteral("%1 bytes that do not read: %2").arg(bytes.size()).arg(error.what()),
              bytes};
    }
  }
  bool operator==(const FileState&) const = default;
};

std::string Shortened(const QString& text) { return text.left(120).toStdString(); }

// Every file of the kind in the folder's "live" is as in "A" or as in "B", which differ.
testing::AssertionResult IsOldOrNew(const KilledFile& kind, const QDir& folder) {
  bool versionsDiffer = false;
  for (const QString& file : kind.files) {
    const FileState live = FileState::Of(kind, folder.filePath("live/" + file));
    const FileState a = FileState::Of(kind, folder.filePath("A/" + file));
    const FileState b = FileState::Of(kind, folder.filePath("B/" + file));
    versionsDiffer = versionsDiffer || a != b;
    if (live != a && live != b) {
      return testing::AssertionFailure()
             << file.toStdString() << " is neither version: " << Shortened(live.read) << " ("
             << live.bytes.size() << " bytes); A: " << Shortened(a.read)
             << "; B: " << Shortened(b.read);
    }
  }
  if (!versionsDiffer) return testing::AssertionFailure() << "versions A and B are the same";
  return testing::AssertionSuccess();
}

// Files in the folder that the kind does not keep.
QStringList LeftOvers(const KilledFile& kind, const QDir& folder) {
  QStringList leftOvers;
  QDirIterator entries(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (entries.hasNext()) {
    const QString name = folder.relativeFilePath(entries.next());
    if (!kind.files.contains(name) && !kind.companions.contains(name)) leftOvers.append(name);
  }
  return leftOvers;
}

void PrintTo(const KilledFile& kind, std::ostream* out) { *out << kind.kind; }

class KillWriteTest : public testing::TestWithParam<KilledFile> {};

TEST_P(KillWriteTest, AKillAtAnyPointLeavesTheOldFileOrTheNewOne) {
  const KilledFile& kind = GetParam();
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayUs(0, kLongestDelayUs);
  std::array<QTemporaryDir, kLanes> folders;

  for (int round = 0; round < kKillsPerKind / kLanes; ++round) {
    std::array<QProcess, kLanes> children;
    for (int lane = 0; lane < kLanes; ++lane) {
      children[lane].start(QStringLiteral(VINTRA_TEST_PROGRAMS_DIR "/kill_write_loop"),
                           {QString::fromLatin1(kind.kind), folders[lane].path()});
    }
    // Each child says when both references and the first version are written; from then on it
    // only rewrites the file.
    for (QProcess& child : children) {
      ASSERT_TRUE(child.waitForReadyRead(kStartTimeoutMs))
          << child.readAllStandardError().toStdString();
    }
    for (QProcess& child : children) {
      ::usleep(static_cast<useconds_t>(delayUs(random)));
      ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    }
    for (int lane = 0; lane < kLanes; ++lane) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", lane " << lane);
      ASSERT_TRUE(children[lane].waitForFinished(kStartTimeoutMs));
      ASSERT_EQ(children[lane].readAllStandardError(), QByteArray());
      const QDir folder(folders[lane].path());
      ASSERT_TRUE(IsOldOrNew(kind, folder));
      const QStringList leftOvers = LeftOvers(kind, QDir(folder.filePath("live")));
      ASSERT_LE(leftOvers.size(), kMostLeftOvers) << leftOvers.join(u' ').toStdString();
    }
  }
}

std::string KindName(const testing::TestParamInfo<KilledFile>& kind) {
  return QString::fromLatin1(kind.param.kind).remove(u'-').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryFileVintraWrites, KillWriteTest, testing::ValuesIn(kKilledFiles),
                         KindName);

}  // namespace
}  // namespace vintra
