#include "service/storage/postgres_schema.h"

#include <QString>
#include <array>

#include "service/storage/storage_error.h"

namespace vintra::service {

namespace {

// Migration n takes the schema from version n to n + 1. Published migrations never change; a new
// schema version is a new entry at the end.
// Every text is kept as its UTF-8 bytes (bytea): texts may hold U+0000, which a text column
// refuses, and names then sort by their bytes, as in the SQLite store.
constexpr std::array kMigrations = {
    R"sql(
      CREATE TABLE devices (
        device_id bytea PRIMARY KEY,
        key bytea NOT NULL UNIQUE,
        created timestamptz NOT NULL DEFAULT now());
      CREATE TABLE accounts (
        position bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
        key bytea NOT NULL,
        name bytea NOT NULL,
        UNIQUE (key, name));
      CREATE TABLE boss_configs (
        position bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
        key bytea NOT NULL,
        id bytea NOT NULL,
        name bytea NOT NULL,
        buffs bytea NOT NULL,
        UNIQUE (key, id));
      CREATE TABLE settings (name bytea PRIMARY KEY, value_string bytea NOT NULL);
      CREATE TABLE urls (name bytea PRIMARY KEY, value bytea NOT NULL);
      CREATE TABLE dashboard (name bytea PRIMARY KEY, value bytea NOT NULL);
      CREATE TABLE servers (
        position bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
        id bytea NOT NULL UNIQUE,
        name bytea NOT NULL,
        maintenance boolean NOT NULL DEFAULT false);
      CREATE TABLE sandbox_accounts (
        username bytea PRIMARY KEY,
        password_hash bytea NOT NULL,
        failed_logins integer NOT NULL DEFAULT 0,
        captcha_text bytea NOT NULL DEFAULT ''::bytea);
      CREATE TABLE sandbox_sessions (
        token bytea PRIMARY KEY,
        username bytea NOT NULL REFERENCES sandbox_accounts (username) ON DELETE CASCADE);
      CREATE TABLE sandbox_game_keys (
        key bytea PRIMARY KEY,
        username bytea NOT NULL,
        server_id bytea NOT NULL,
        used boolean NOT NULL DEFAULT false);
    )sql",
};

// The key of the advisory lock that migrating processes take turns on.
constexpr std::int64_t kMigrationLock = 0x76696e7472610001;

int SchemaVersion(PostgresConnection& connection) {
  const PostgresRows rows = connection.run("SELECT version FROM schema_version");
  return rows.count() == 0 ? 0 : static_cast<int>(rows.number(0, 0));
}

void SetSchemaVersion(PostgresConnection& connection, int version) {
  connection.execute("DELETE FROM schema_version");
  connection.run("INSERT INTO schema_version (version) VALUES ($1)", {std::int64_t{version}});
}

}  // namespace

int LatestPostgresSchemaVersion() { return static_cast<int>(kMigrations.size()); }

void MigratePostgresSchema(PostgresConnection& connection) {
  for (;;) {
    PostgresTransaction transaction(connection);
    connection.run("SELECT pg_advisory_xact_lock($1)", {kMigrationLock});
    connection.execute("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)");
    const int version = SchemaVersion(connection);
    if (version > LatestPostgresSchemaVersion()) {
      throw StorageError(
          QStringLiteral("The database has schema version %1; this program knows up to %2")
              .arg(version)
              .arg(LatestPostgresSchemaVersion()));
    }
    if (version == LatestPostgresSchemaVersion()) {
      transaction.commit();
      return;
    }
    connection.execute(kMigrations[static_cast<std::size_t>(version)]);
    SetSchemaVersion(connection, version + 1);
    transaction.commit();
  }
}

}  // namespace vintra::service
