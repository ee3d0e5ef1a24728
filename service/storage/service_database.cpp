/*
 * The text in `database` alone decides the storage: any text leads to PostgresStore, an empty one
 * to SqliteStore, and callers see just the ServiceStore interface.
 */
#include "service/storage/service_database.h"

#include <QDir>

#include "service/storage/postgres_store.h"
#include "service/storage/sqlite_store.h"

namespace vintra::service {

std::unique_ptr<ServiceStore> OpenServiceDatabase(const QString& dataFolder,
                                                  const QString& database, int connections) {
  if (!database.isEmpty()) {
    return std::make_unique<PostgresStore>(database.toStdString(), connections);
  }
  return std::make_unique<SqliteStore>(
      QDir(dataFolder).filePath(QStringLiteral("service.sqlite3")));
}

}  // namespace vintra::service
