#pragma once

#include "service/storage/postgres_database.h"

namespace vintra::service {

// Brings the database's schema up to the newest version, one migration at a time, each in its
// own transaction. The version lives in the table schema_version (none at all for a new
// database). Processes starting together take turns, so no migration runs twice. A database of
// a newer version than this program knows raises StorageError.
void MigratePostgresSchema(PostgresConnection& connection);

// The schema version this program writes.
int LatestPostgresSchemaVersion();

}  // namespace vintra::service
