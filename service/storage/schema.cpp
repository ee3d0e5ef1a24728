#include "service/storage/schema.h"

#include <QString>
#include <array>
#include <string>

#include "service/storage/storage_error.h"

namespace vintra::service {

namespace {

// Migration n takes the schema from version n to n + 1. Published migrations never change; a new
// schema version is a new entry at the end.
constexpr std::array kMigrations = {
    R"sql(
      CREATE TABLE devices (
        device_id TEXT PRIMARY KEY,
        key TEXT NOT NULL UNIQUE,
        created TEXT NOT NULL);
      CREATE TABLE accounts (
        position INTEGER PRIMARY KEY AUTOINCREMENT,
        key TEXT NOT NULL,
        name TEXT NOT NULL,
        UNIQUE (key, name));
      CREATE TABLE boss_configs (
        position INTEGER PRIMARY KEY AUTOINCREMENT,
        key TEXT NOT NULL,
        id TEXT NOT NULL,
        name TEXT NOT NULL,
        buffs TEXT NOT NULL,
        UNIQUE (key, id));
      CREATE TABLE settings (name TEXT PRIMARY KEY, value_string TEXT NOT NULL);
      CREATE TABLE urls (name TEXT PRIMARY KEY, value TEXT NOT NULL);
      CREATE TABLE dashboard (name TEXT PRIMARY KEY, value TEXT NOT NULL);
      CREATE TABLE servers (
        position INTEGER PRIMARY KEY AUTOINCREMENT,
        id TEXT NOT NULL UNIQUE,
        name TEXT NOT NULL,
        maintenance INTEGER NOT NULL DEFAULT 0);
      CREATE TABLE sandbox_accounts (username TEXT PRIMARY KEY, password TEXT NOT NULL);
    )sql",
    // Sandbox passwords become salted hashes. A clear password cannot be kept, so accounts made
    // before this are dropped and the operator adds them again.
    R"sql(
      DROP TABLE sandbox_accounts;
      CREATE TABLE sandbox_accounts (
        username TEXT PRIMARY KEY,
        password_hash TEXT NOT NULL,
        failed_logins INTEGER NOT NULL DEFAULT 0,
        captcha_text TEXT NOT NULL DEFAULT '');
      CREATE TABLE sandbox_sessions (
        token TEXT PRIMARY KEY,
        username TEXT NOT NULL REFERENCES sandbox_accounts (username) ON DELETE CASCADE);
      CREATE TABLE sandbox_game_keys (
        key TEXT PRIMARY KEY,
        username TEXT NOT NULL,
        server_id TEXT NOT NULL);
    )sql",
    // A game key opens one login on the sandbox's game socket; keys handed out before this are
    // still unused.
    R"sql(
      ALTER TABLE sandbox_game_keys ADD COLUMN used INTEGER NOT NULL DEFAULT 0;
    )sql",
};

int SchemaVersion(SqliteDatabase& database) {
  SqliteStatement query(database, "PRAGMA user_version");
  query.step();
  return static_cast<int>(query.number(0));
}

}  // namespace

int LatestSchemaVersion() { return static_cast<int>(kMigrations.size()); }

void MigrateSchema(SqliteDatabase& database) {
  for (;;) {
    // The version is read under the write lock, so two processes never run the same migration.
    SqliteTransaction transaction(database);
    const int version = SchemaVersion(database);
    if (version > LatestSchemaVersion()) {
      throw StorageError(
          QStringLiteral("The database has schema version %1; this program knows up to %2")
              .arg(version)
              .arg(LatestSchemaVersion()));
    }
    if (version == LatestSchemaVersion()) return;
    database.execute(kMigrations[static_cast<std::size_t>(version)]);
    // A pragma takes no bound parameters; the number is this program's own constant.
    database.execute(("PRAGMA user_version = " + std::to_string(version + 1)).c_str());
    transaction.commit();
  }
}

}  // namespace vintra::service
