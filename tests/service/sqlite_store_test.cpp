/*
 * Opens the SQLite store on a file in a temporary folder and checks what it leaves on disk: the
 * schema version, the journal mode and the permission bits of the database and its log files. The
 * last test covers how stored values are laid over the defaults. Several checks look at the file
 * through a connection of their own, beside the store or after it has closed.
 */
#include "service/storage/sqlite_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "service/configured_values.h"
#include "service/storage/schema.h"
#include "service/storage/sqlite_database.h"

namespace vintra::service {
namespace {

// The process's umask for the life of the object.
class ScopedUmask {
 public:
  // umask() returns the mask it replaces, which the destructor puts back. The mask belongs to the
  // whole process, so other threads' files are affected meanwhile.
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

class SqliteStoreTest : public testing::Test {
 protected:
  QString path() const { return data_.filePath(QStringLiteral("service.sqlite3")); }
  // Each file of the data folder with its permission bits: "name 600, name 644".
  std::string filePermissions() const {
    QStringList permissions;
    // Sorting by name gives a fixed order, so the result can be compared as one text.
    for (const QString& name : QDir(data_.path()).entryList(QDir::Files, QDir::Name)) {
      struct stat status {};
      ::stat(QFile::encodeName(data_.filePath(name)).constData(), &status);
      // The mask drops the file type bits and base 8 prints the rest: a mode of 0100600 becomes
      // "600".
      permissions.append(name + QStringLiteral(" %1").arg(status.st_mode & 07777, 0, 8));
    }
    return permissions.join(QStringLiteral(", ")).toStdString();
  }
  std::int64_t pragma(const char* sql) {
    SqliteDatabase database(path());
    SqliteStatement query(database, sql);
    query.step();
    return query.number(0);
  }

  QTemporaryDir data_;
};

TEST_F(SqliteStoreTest, NewDatabaseIsMigratedToTheLatestVersionInWalMode) {
  { SqliteStore store(path()); }
  EXPECT_EQ(pragma("PRAGMA user_version"), LatestSchemaVersion());
  SqliteDatabase database(path());
  // WAL mode is recorded in the database file, so a new connection reports what the store set.
  SqliteStatement mode(database, "PRAGMA journal_mode");
  mode.step();
  EXPECT_EQ(mode.text(0), "wal");
}

TEST_F(SqliteStoreTest, ReopeningChangesNoVersion) {
  { SqliteStore store(path()); }
  SqliteStore reopened(path());
  EXPECT_EQ(pragma("PRAGMA user_version"), LatestSchemaVersion());
}

constexpr char kOwnerOnlyFiles[] =
    "service.sqlite3 600, service.sqlite3-shm 600, service.sqlite3-wal 600";

TEST_F(SqliteStoreTest, DatabaseAndTheFilesBesideItAreOwnerOnlyWhateverTheUmask) {
  // A mask of 0 takes no bits away, so narrow permissions can come only from the store itself.
  const ScopedUmask permissive(0);
  SqliteStore store(path());
  store.keyForDevice(QStringLiteral("device"));  // a write: the log files are there
  EXPECT_EQ(filePermissions(), kOwnerOnlyFiles);
}

TEST_F(SqliteStoreTest, FilesLeftReadableByAnEarlierRunAreNarrowedOnOpening) {
  const ScopedUmask permissive(0);
  // Stays open to the end of the test: SQLite removes the -wal and -shm files when the last
  // connection closes, and there would be nothing to narrow.
  SqliteStore earlier(path());
  earlier.keyForDevice(QStringLiteral("device"));
  // The empty suffix stands for the database file itself.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    ASSERT_EQ(::chmod(QFile::encodeName(path() + suffix).constData(), 0644), 0) << suffix;
  }
  SqliteStore store(path());
  EXPECT_EQ(filePermissions(), kOwnerOnlyFiles);
}

TEST_F(SqliteStoreTest, EffectiveValuesAreDefaultsReplacedByStoredOnesThenTheRest) {
  SqliteStore store(path());
  const Settings settings = Settings::defaults();
  // Stored with Z before A, while the expected list has A first: the extra values come sorted by
  // name, not in the order of writing.
  store.setValue(ValueTable::Settings, QStringLiteral("ZZZ_EXTRA"), QStringLiteral("z"));
  store.setValue(ValueTable::Settings, QStringLiteral("AAA_EXTRA"), QStringLiteral("a"));
  store.setValue(ValueTable::Settings, QStringLiteral("CLIENT_V3_VERSION"),
                 QStringLiteral("v3.0.17"));

  NamedValues expected = DefaultValues(ValueTable::Settings, settings);
  // A replaced default keeps its place; this relies on CLIENT_V3_VERSION being the first of the
  // defaults.
  expected[0].second = QStringLiteral("v3.0.17");
  expected.emplace_back(QStringLiteral("AAA_EXTRA"), QStringLiteral("a"));
  expected.emplace_back(QStringLiteral("ZZZ_EXTRA"), QStringLiteral("z"));
  EXPECT_EQ(EffectiveValues(ValueTable::Settings, store, settings), expected);

  // Removing the stored value uncovers the default again instead of dropping the name.
  store.removeValue(ValueTable::Settings, QStringLiteral("CLIENT_V3_VERSION"));
  EXPECT_EQ(EffectiveValues(ValueTable::Settings, store, settings)[0].second, "v3.0.18");
  EXPECT_EQ(EffectiveValues(ValueTable::Urls, store, settings),
            DefaultValues(ValueTable::Urls, settings))
      << "each kind of value has a table of its own";
}

}  // namespace
}  // namespace vintra::service
