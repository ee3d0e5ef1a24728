#include "service/storage/sqlite_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <thread>

#include "base/error.h"
#include "service/configured_values.h"
#include "service/storage/schema.h"
#include "service/storage/sqlite_database.h"

namespace vintra::service {
namespace {

// The process's umask for the life of the object.
class ScopedUmask {
 public:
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
    for (const QString& name : QDir(data_.path()).entryList(QDir::Files, QDir::Name)) {
      struct stat status {};
      ::stat(QFile::encodeName(data_.filePath(name)).constData(), &status);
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
  SqliteStatement mode(database, "PRAGMA journal_mode");
  mode.step();
  EXPECT_EQ(mode.text(0), "wal");
}

TEST_F(SqliteStoreTest, ReopeningKeepsEverythingAndChangesNoVersion) {
  QString key;
  {
    SqliteStore store(path());
    key = store.keyForDevice(QStringLiteral("device"));
    store.addAccount(key, QStringLiteral("an"), 20);
    store.saveBossConfig(key, {QStringLiteral("id"), QStringLiteral("name"), {"1", "2"}}, 20);
    store.putServer({QStringLiteral("1"), QStringLiteral("Server"), true});
  }
  SqliteStore reopened(path());
  EXPECT_EQ(reopened.keyForDevice(QStringLiteral("device")), key);
  EXPECT_TRUE(reopened.keyExists(key));
  EXPECT_FALSE(reopened.keyExists(QStringLiteral("device")));
  EXPECT_EQ(reopened.accounts(key), QStringList({"an"}));
  EXPECT_EQ(reopened.bossConfigs(key),
            std::vector<BossConfig>({{QStringLiteral("id"), QStringLiteral("name"), {"1", "2"}}}));
  EXPECT_EQ(reopened.servers(),
            std::vector<GameServer>({{QStringLiteral("1"), QStringLiteral("Server"), true}}));
  EXPECT_EQ(pragma("PRAGMA user_version"), LatestSchemaVersion());
}

constexpr char kOwnerOnlyFiles[] =
    "service.sqlite3 600, service.sqlite3-shm 600, service.sqlite3-wal 600";

TEST_F(SqliteStoreTest, DatabaseAndTheFilesBesideItAreOwnerOnlyWhateverTheUmask) {
  const ScopedUmask permissive(0);
  SqliteStore store(path());
  store.keyForDevice(QStringLiteral("device"));  // a write: the log files are there
  EXPECT_EQ(filePermissions(), kOwnerOnlyFiles);
}

TEST_F(SqliteStoreTest, FilesLeftReadableByAnEarlierRunAreNarrowedOnOpening) {
  const ScopedUmask permissive(0);
  SqliteStore earlier(path());
  earlier.keyForDevice(QStringLiteral("device"));
  for (const char* suffix : {"", "-wal", "-shm"}) {
    ASSERT_EQ(::chmod(QFile::encodeName(path() + suffix).constData(), 0644), 0) << suffix;
  }
  SqliteStore store(path());
  EXPECT_EQ(filePermissions(), kOwnerOnlyFiles);
}

TEST_F(SqliteStoreTest, DatabaseOfANewerVersionIsRefused) {
  {
    SqliteDatabase database(path());
    database.execute("PRAGMA user_version = 99");
  }
  try {
    SqliteStore store(path());
    FAIL() << "opened";
  } catch (const Error& error) {
    EXPECT_EQ(error.typeName(), "StorageError");
  }
  EXPECT_EQ(pragma("PRAGMA user_version"), 99);
}

TEST_F(SqliteStoreTest, ServersKeepTheirPlaceWhenReplaced) {
  SqliteStore store(path());
  store.putServer({QStringLiteral("9"), QStringLiteral("nine"), false});
  store.putServer({QStringLiteral("10"), QStringLiteral("ten"), false});
  store.putServer({QStringLiteral("9"), QStringLiteral("nine again"), true});
  store.removeServer(QStringLiteral("missing"));

  EXPECT_EQ(store.servers(),
            std::vector<GameServer>({{QStringLiteral("9"), QStringLiteral("nine again"), true},
                                     {QStringLiteral("10"), QStringLiteral("ten"), false}}));
}

TEST_F(SqliteStoreTest, AGameKeyIsClaimedOnceAndOnlyForItsUserAndServer) {
  SqliteStore store(path());
  const SandboxGameKey key{QStringLiteral("k1"), QStringLiteral("player01"), QStringLiteral("12")};
  store.addSandboxGameKey(key);

  EXPECT_EQ(store.claimSandboxGameKey({key.key, QStringLiteral("player02"), key.serverId}),
            GameKeyClaim::Unknown);
  EXPECT_EQ(store.claimSandboxGameKey({key.key, key.username, QStringLiteral("13")}),
            GameKeyClaim::Unknown);
  EXPECT_EQ(store.claimSandboxGameKey({QStringLiteral("k2"), key.username, key.serverId}),
            GameKeyClaim::Unknown);
  EXPECT_EQ(store.claimSandboxGameKey(key), GameKeyClaim::Claimed);
  EXPECT_EQ(store.claimSandboxGameKey(key), GameKeyClaim::AlreadyUsed);
  EXPECT_EQ(SqliteStore(path()).claimSandboxGameKey(key), GameKeyClaim::AlreadyUsed)
      << "kept in the file";
  EXPECT_EQ(store.sandboxGameKey(key.key), key) << "a used key is still known";
}

TEST_F(SqliteStoreTest, OfClaimsFromManyConnectionsAtOnceOnlyOneGetsTheKey) {
  const SandboxGameKey key{QStringLiteral("k1"), QStringLiteral("player01"), QStringLiteral("12")};
  SqliteStore(path()).addSandboxGameKey(key);
  // A connection each, as separate processes would have.
  constexpr int kClaimers = 8;
  std::vector<std::unique_ptr<SqliteStore>> stores;
  for (int index = 0; index < kClaimers; ++index) {
    stores.push_back(std::make_unique<SqliteStore>(path()));
  }
  std::vector<GameKeyClaim> claims(kClaimers);
  {
    std::vector<std::jthread> claimers;
    for (int index = 0; index < kClaimers; ++index) {
      claimers.emplace_back(
          [&, index] { claims[index] = stores[index]->claimSandboxGameKey(key); });
    }
  }
  EXPECT_EQ(std::count(claims.begin(), claims.end(), GameKeyClaim::Claimed), 1);
  EXPECT_EQ(std::count(claims.begin(), claims.end(), GameKeyClaim::AlreadyUsed), kClaimers - 1);
}

TEST_F(SqliteStoreTest, EffectiveValuesAreDefaultsReplacedByStoredOnesThenTheRest) {
  SqliteStore store(path());
  const Settings settings = Settings::defaults();
  store.setValue(ValueTable::Settings, QStringLiteral("ZZZ_EXTRA"), QStringLiteral("z"));
  store.setValue(ValueTable::Settings, QStringLiteral("AAA_EXTRA"), QStringLiteral("a"));
  store.setValue(ValueTable::Settings, QStringLiteral("CLIENT_V3_VERSION"),
                 QStringLiteral("v3.0.17"));

  NamedValues expected = DefaultValues(ValueTable::Settings, settings);
  expected[0].second = QStringLiteral("v3.0.17");
  expected.emplace_back(QStringLiteral("AAA_EXTRA"), QStringLiteral("a"));
  expected.emplace_back(QStringLiteral("ZZZ_EXTRA"), QStringLiteral("z"));
  EXPECT_EQ(EffectiveValues(ValueTable::Settings, store, settings), expected);

  store.removeValue(ValueTable::Settings, QStringLiteral("CLIENT_V3_VERSION"));
  EXPECT_EQ(EffectiveValues(ValueTable::Settings, store, settings)[0].second, "v3.0.18");
  EXPECT_EQ(EffectiveValues(ValueTable::Urls, store, settings),
            DefaultValues(ValueTable::Urls, settings))
      << "each kind of value has a table of its own";
}

}  // namespace
}  // namespace vintra::service
