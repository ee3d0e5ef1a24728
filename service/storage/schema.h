#pragma once

#include "service/storage/sqlite_database.h"

namespace vintra::service {

// Brings the database's schema up to the newest version, one migration at a time, each in its
// own transaction. The version lives in PRAGMA user_version (0 for a new file). A database of a
// newer version than this program knows raises StorageError.
void MigrateSchema(SqliteDatabase& database);

// The schema version this program writes.
int LatestSchemaVersion();

}  // namespace vintra::service
