#pragma once

#include <QString>
#include <memory>

#include "service/storage/service_store.h"

namespace vintra::service {

// The store, opened and migrated: the PostgreSQL database at `database` (a libpq connection
// string) with up to `connections` connections at once, or, when `database` is empty, the
// SQLite file in the data folder ("service.sqlite3").
std::unique_ptr<ServiceStore> OpenServiceDatabase(const QString& dataFolder,
                                                  const QString& database = QString(),
                                                  int connections = 1);

}  // namespace vintra::service
