#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

#include "service/storage/service_store.h"
#include "support/postgres_test_server.h"

namespace vintra::service::test {

// The stores the service can keep its data in.
enum class StoreKind { Sqlite, Postgres };

inline constexpr StoreKind kStoreKinds[] = {StoreKind::Sqlite, StoreKind::Postgres};

// "Sqlite" or "Postgres", for the names of parameterised tests and in their messages.
std::string StoreKindName(const testing::TestParamInfo<StoreKind>& kind);
void PrintTo(StoreKind kind, std::ostream* out);

// One empty database of a kind, for one test: an SQLite file in a temporary folder, or a new
// database on the PostgreSQL server the test program shares. Each open() is a store of its own on
// that database, as a service process of its own would have.
class StoreUnderTest {
 public:
  explicit StoreUnderTest(StoreKind kind);

  std::unique_ptr<ServiceStore> open(int connections = 4) const;
  // The service's --database value for it; empty for SQLite, whose file is in dataFolder().
  QString databaseOption() const;
  QString dataFolder() const { return folder_.path(); }
  // Writes the schema version the database claims to have.
  void setSchemaVersion(int version) const;

 private:
  QTemporaryDir folder_;
  std::optional<vintra::test::TestDatabase> postgres_;
};

// Tests that run on each kind of store: TEST_P(...), and
//   INSTANTIATE_TEST_SUITE_P(Stores, SomeTest, testing::ValuesIn(kStoreKinds), StoreKindName);
// A PostgreSQL case is skipped, saying why, where the server programs are not installed.
class StoreTest : public testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override;

  // A store of its own on the test's database, as another service process has.
  std::unique_ptr<ServiceStore> openAnother() const { return database_->open(); }

  std::optional<StoreUnderTest> database_;
  std::unique_ptr<ServiceStore> store_;
};

}  // namespace vintra::service::test
