/*
 * Gives parameterised tests an empty database of the wanted kind and opens stores on it. Whether
 * postgres_ holds a value, settled in the constructor, decides the database option and how the
 * schema version is written. StoreTest skips before it builds anything when the PostgreSQL
 * programs are missing.
 */
#include "service/store_under_test.h"

#include "service/storage/postgres_database.h"
#include "service/storage/service_database.h"
#include "service/storage/sqlite_database.h"

namespace vintra::service::test {

namespace {

using vintra::test::PostgresTestServer;
using vintra::test::SharedPostgresServer;

// Turns a missing server into an exception with the reason, for tests that build a StoreUnderTest
// without the check in StoreTest::SetUp().
const PostgresTestServer& RunningServer() {
  const PostgresTestServer* server = SharedPostgresServer();
  if (server == nullptr)
    throw vintra::test::PostgresTestServerError(PostgresTestServer::kMissingPrograms);
  return *server;
}

}  // namespace

std::string StoreKindName(const testing::TestParamInfo<StoreKind>& kind) {
  return kind.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

void PrintTo(StoreKind kind, std::ostream* out) {
  *out << (kind == StoreKind::Sqlite ? "Sqlite" : "Postgres");
}

StoreUnderTest::StoreUnderTest(StoreKind kind) {
  if (kind == StoreKind::Postgres) postgres_.emplace(RunningServer());
}

std::unique_ptr<ServiceStore> StoreUnderTest::open(int connections) const {
  return OpenServiceDatabase(dataFolder(), databaseOption(), connections);
}

QString StoreUnderTest::databaseOption() const {
  return postgres_ ? QString::fromStdString(postgres_->connectionString()) : QString();
}

void StoreUnderTest::setSchemaVersion(int version) const {
  if (postgres_) {
    PostgresConnection connection(postgres_->connectionString());
    // Works on a database no store has opened yet; deleting before inserting leaves exactly one
    // row.
    connection.execute("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)");
    connection.execute("DELETE FROM schema_version");
    connection.run("INSERT INTO schema_version (version) VALUES ($1)", {std::int64_t{version}});
  } else {
    SqliteDatabase database(dataFolder() + QStringLiteral("/service.sqlite3"));
    // A pragma takes no bound parameters; the number is the test's own.
    database.execute(("PRAGMA user_version = " + std::to_string(version)).c_str());
  }
}

void StoreTest::SetUp() {
  // Must come first, since constructing the database would throw. GTEST_SKIP returns from here, so
  // database_ and store_ stay empty and the test body does not run.
  if (GetParam() == StoreKind::Postgres && SharedPostgresServer() == nullptr) {
    GTEST_SKIP() << PostgresTestServer::kMissingPrograms;
  }
  database_.emplace(GetParam());
  store_ = database_->open();
}

}  // namespace vintra::service::test
