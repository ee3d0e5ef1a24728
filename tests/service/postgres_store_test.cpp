// What only the PostgreSQL store has: its schema's versions, its pool of connections.

#include "service/storage/postgres_store.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <thread>
#include <vector>

#include "base/error.h"
#include "service/storage/postgres_schema.h"
#include "support/postgres_test_server.h"

namespace vintra::service {
namespace {

using vintra::test::PostgresTestServer;
using vintra::test::SharedPostgresServer;
using vintra::test::TestDatabase;

class PostgresStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    if (SharedPostgresServer() == nullptr) GTEST_SKIP() << PostgresTestServer::kMissingPrograms;
    database_.emplace(*SharedPostgresServer());
  }
  std::string address() const { return database_->connectionString(); }
  // The first column, a text, of each row the query gives.
  QStringList column(const char* sql) const {
    PostgresConnection connection(address());
    const PostgresRows rows = connection.run(sql);
    QStringList texts;
    for (int row = 0; row < rows.count(); ++row) texts.append(rows.text(row, 0));
    return texts;
  }

  std::optional<TestDatabase> database_;
};

TEST_F(PostgresStoreTest, ANewDatabaseGetsTheTablesOfTheSqliteStoreAtTheLatestVersion) {
  PostgresStore store(address(), 1);
  EXPECT_EQ(column("SELECT tablename::text FROM pg_tables "
                   "WHERE schemaname = current_schema() ORDER BY tablename")
                .join(u','),
            "accounts,boss_configs,dashboard,devices,sandbox_accounts,sandbox_game_keys,"
            "sandbox_sessions,schema_version,servers,settings,urls");
  EXPECT_EQ(column("SELECT version::text FROM schema_version"),
            QStringList({QString::number(LatestPostgresSchemaVersion())}));
}

TEST_F(PostgresStoreTest, ProcessesStartingTogetherOnANewDatabaseMigrateItOnce) {
  constexpr int kStarters = 4;
  std::vector<std::string> failures(kStarters);
  {
    std::vector<std::jthread> starters;
    for (int index = 0; index < kStarters; ++index) {
      starters.emplace_back([&, index] {
        try {
          PostgresStore store(address(), 1);
        } catch (const Error& error) {
          failures[index] = error.what();
        }
      });
    }
  }
  EXPECT_EQ(failures, std::vector<std::string>(kStarters));
  EXPECT_EQ(column("SELECT version::text FROM schema_version"),
            QStringList({QString::number(LatestPostgresSchemaVersion())}));
}

// More threads than connections take turns: none fails, and the server sees no more connections
// than the pool's size.
TEST_F(PostgresStoreTest, ThreadsBeyondThePoolsSizeWaitForAConnection) {
  constexpr int kConnections = 2;
  PostgresStore store(address(), kConnections);
  const QString key = store.keyForDevice(QStringLiteral("device"));
  {
    std::vector<std::jthread> users;
    for (int index = 0; index < 12; ++index) {
      users.emplace_back([&, index] {
        for (int round = 0; round < 10; ++round) {
          store.addAccount(key, QStringLiteral("p%1-%2").arg(index).arg(round), 1000);
          store.accounts(key);
        }
      });
    }
  }
  EXPECT_EQ(store.accounts(key).size(), 120);
  EXPECT_EQ(column("SELECT COUNT(*)::text FROM pg_stat_activity "
                   "WHERE datname = current_database() AND pid <> pg_backend_pid()"),
            QStringList({QString::number(kConnections)}));
}

// A server restart (here: the server ending every connection) costs no operation that comes
// after it: the idle connections it ended are found out and replaced before they are used.
TEST_F(PostgresStoreTest, IdleConnectionsTheServerEndedAreReplacedBeforeTheyAreUsed) {
  PostgresStore store(address(), 1);
  const QString key = store.keyForDevice(QStringLiteral("device"));
  column(
      "SELECT pg_terminate_backend(pid, 5000)::text FROM pg_stat_activity "
      "WHERE datname = current_database() AND pid <> pg_backend_pid()");

  EXPECT_TRUE(store.addAccount(key, QStringLiteral("an"), 20));
  EXPECT_EQ(store.accounts(key), QStringList({"an"}));
}

TEST_F(PostgresStoreTest, ADatabaseThatCannotBeReachedFailsAtOpeningWithoutItsPassword) {
  try {
    PostgresStore store(address() + " dbname=no_such_database password=s3cret-w0rd", 1);
    FAIL() << "opened";
  } catch (const Error& error) {
    EXPECT_EQ(error.typeName(), "StorageError");
    EXPECT_NE(std::string(error.what()).find("no_such_database"), std::string::npos)
        << error.what();
    EXPECT_EQ(std::string(error.what()).find("s3cret"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace vintra::service
