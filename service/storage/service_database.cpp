#include "service/storage/service_database.h"

#include <QDir>

#include "service/storage/sqlite_store.h"

namespace vintra::service {

std::unique_ptr<ServiceStore> OpenServiceDatabase(const QString& dataFolder) {
  return std::make_unique<SqliteStore>(
      QDir(dataFolder).filePath(QStringLiteral("service.sqlite3")));
}

}  // namespace vintra::service
