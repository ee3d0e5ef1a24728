/*
 * Keeps devices, accounts, boss configurations, named values and game servers in SQLite tables,
 * all through one connection. Every public method takes lock_ before it touches the connection and
 * holds it until its result is complete, so the statements of two threads never interleave. The
 * two adds with a limit also open a transaction, because their count and their insert must see the
 * same rows. Outside values reach SQL only as bound parameters. Accounts, boss configurations and
 * servers are listed by their position column, named values by name.
 */
#include "service/storage/sqlite_store.h"

#include <QDateTime>

#include "service/storage/buffs_json.h"
#include "service/storage/schema.h"
#include "service/storage/service_key.h"

namespace vintra::service {

namespace {

// The three statements of one name/value table. They share one shape, with ?1 as the name, ?2 as
// the value and the list giving name before value, so setValue, removeValue and values need no
// branch per table even though the settings column is called value_string.
struct ValueTableSql {
  const char* put;
  const char* remove;
  const char* list;
};

// The statement sets are static, so the returned reference stays valid after the call.
const ValueTableSql& SqlFor(ValueTable table) {
  static const ValueTableSql settings{
      "INSERT INTO settings (name, value_string) VALUES (?1, ?2) "
      "ON CONFLICT (name) DO UPDATE SET value_string = excluded.value_string",
      "DELETE FROM settings WHERE name = ?1",
      "SELECT name, value_string FROM settings ORDER BY name"};
  static const ValueTableSql urls{
      "INSERT INTO urls (name, value) VALUES (?1, ?2) "
      "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
      "DELETE FROM urls WHERE name = ?1", "SELECT name, value FROM urls ORDER BY name"};
  static const ValueTableSql dashboard{
      "INSERT INTO dashboard (name, value) VALUES (?1, ?2) "
      "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
      "DELETE FROM dashboard WHERE name = ?1", "SELECT name, value FROM dashboard ORDER BY name"};
  switch (table) {
    case ValueTable::Settings:
      return settings;
    case ValueTable::Urls:
      return urls;
    case ValueTable::Dashboard:
      return dashboard;
  }
  // Reached only by a value that no case names; such a value uses the settings table.
  return settings;
}

// Whether a key's rows in a table (accounts, boss configurations) have room for one named `name`
// in the column `nameColumn`: a name already there takes no new room. Called inside the write
// transaction of the add, so no other connection (the admin command's, say) adds in between.
// Table and column are this file's own constants, never outside text.
bool HasRoomFor(SqliteDatabase& database, const char* table, const char* nameColumn,
                const QString& key, const QString& name, int limit) {
  // One query gives both counts: column 0 is all rows of the key, column 1 only those with this
  // name, since a CASE without ELSE yields NULL and COUNT skips NULL.
  const std::string sql = std::string("SELECT COUNT(*), COUNT(CASE WHEN ") + nameColumn +
                          " = ?2 THEN 1 END) FROM " + table + " WHERE key = ?1";
  SqliteStatement count(database, sql.c_str());
  // An aggregate without GROUP BY yields one row even when the key has no rows, so there is a row
  // to read and both counts are then 0.
  count.bind(1, key).bind(2, name).step();
  // With limit 3 and the names a, b, c stored, d counts 3 and 0 and is refused, while b counts 3
  // and 1 and is let through. A limit of 0 refuses every new name.
  return count.number(1) > 0 || count.number(0) < limit;
}

// Migrates before the connection is handed over, so database_ has its tables by the time a method
// prepares its first statement.
SqliteDatabase OpenMigrated(const QString& path) {
  SqliteDatabase database(path);
  MigrateSchema(database);
  return database;
}

}  // namespace

SqliteStore::SqliteStore(const QString& path) : database_(OpenMigrated(path)) {}

QString SqliteStore::keyForDevice(const QString& deviceId) {
  const std::lock_guard guard(lock_);
  // A device seen before keeps its row, and so its first key.
  SqliteStatement(database_,
                  "INSERT INTO devices (device_id, key, created) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT (device_id) DO NOTHING")
      .bind(1, deviceId)
      .bind(2, NewServiceKey())
      .bind(3, QDateTime::currentDateTimeUtc().toString(Qt::ISODate))
      .run();
  // The key is read back instead of returning the generated one: when the device already had a
  // row, the insert did nothing and the new key was discarded.
  SqliteStatement query(database_, "SELECT key FROM devices WHERE device_id = ?1");
  query.bind(1, deviceId).step();
  return query.text(0);
}

bool SqliteStore::keyExists(const QString& key) {
  const std::lock_guard guard(lock_);
  return SqliteStatement(database_, "SELECT 1 FROM devices WHERE key = ?1").bind(1, key).step();
}

// Returns false only when the name is new and the key is at its limit; nothing has been written by
// then. A name already present returns true and its row stays as it was, keeping its place in
// accounts().
bool SqliteStore::addAccount(const QString& key, const QString& name, int limit) {
  const std::lock_guard guard(lock_);
  SqliteTransaction transaction(database_);
  if (!HasRoomFor(database_, "accounts", "name", key, name, limit)) return false;
  SqliteStatement(database_,
                  "INSERT INTO accounts (key, name) VALUES (?1, ?2) "
                  "ON CONFLICT (key, name) DO NOTHING")
      .bind(1, key)
      .bind(2, name)
      .run();
  transaction.commit();
  return true;
}

// Removing a name the key does not have matches no row and changes nothing.
void SqliteStore::removeAccount(const QString& key, const QString& name) {
  const std::lock_guard guard(lock_);
  SqliteStatement(database_, "DELETE FROM accounts WHERE key = ?1 AND name = ?2")
      .bind(1, key)
      .bind(2, name)
      .run();
}

QStringList SqliteStore::accounts(const QString& key) {
  const std::lock_guard guard(lock_);
  SqliteStatement query(database_, "SELECT name FROM accounts WHERE key = ?1 ORDER BY position");
  query.bind(1, key);
  QStringList names;
  while (query.step()) names.append(query.text(0));
  return names;
}

// Saves a new configuration or replaces the one with the same id. Replacing still works when the
// key is at its limit, because HasRoomFor lets a known id through. The update touches only name
// and buffs, so an edited configuration keeps its position in the list.
bool SqliteStore::saveBossConfig(const QString& key, const BossConfig& config, int limit) {
  const std::lock_guard guard(lock_);
  SqliteTransaction transaction(database_);
  if (!HasRoomFor(database_, "boss_configs", "id", key, config.id, limit)) return false;
  SqliteStatement(
      database_,
      "INSERT INTO boss_configs (key, id, name, buffs) VALUES (?1, ?2, ?3, ?4) "
      "ON CONFLICT (key, id) DO UPDATE SET name = excluded.name, buffs = excluded.buffs")
      .bind(1, key)
      .bind(2, config.id)
      .bind(3, config.name)
      .bind(4, WriteBuffsJson(config.buffs))
      .run();
  transaction.commit();
  return true;
}

void SqliteStore::removeBossConfig(const QString& key, const QString& id) {
  const std::lock_guard guard(lock_);
  SqliteStatement(database_, "DELETE FROM boss_configs WHERE key = ?1 AND id = ?2")
      .bind(1, key)
      .bind(2, id)
      .run();
}

// Returns an empty vector for a key without configurations. The buffs column holds the JSON text
// written by saveBossConfig, and each row is turned back into buffs as it is read.
std::vector<BossConfig> SqliteStore::bossConfigs(const QString& key) {
  const std::lock_guard guard(lock_);
  SqliteStatement query(
      database_, "SELECT id, name, buffs FROM boss_configs WHERE key = ?1 ORDER BY position");
  query.bind(1, key);
  std::vector<BossConfig> configs;
  while (query.step()) {
    configs.push_back({query.text(0), query.text(1), ReadBuffsJson(query.text(2))});
  }
  return configs;
}

void SqliteStore::setValue(ValueTable table, const QString& name, const QString& value) {
  const std::lock_guard guard(lock_);
  SqliteStatement(database_, SqlFor(table).put).bind(1, name).bind(2, value).run();
}

void SqliteStore::removeValue(ValueTable table, const QString& name) {
  const std::lock_guard guard(lock_);
  SqliteStatement(database_, SqlFor(table).remove).bind(1, name).run();
}

NamedValues SqliteStore::values(ValueTable table) {
  const std::lock_guard guard(lock_);
  SqliteStatement query(database_, SqlFor(table).list);
  NamedValues result;
  while (query.step()) result.emplace_back(query.text(0), query.text(1));
  return result;
}

// Adds a server or updates the one with that id, which keeps its position in servers(). The flag
// is stored as the integer 1 or 0, and servers() takes any nonzero number as true.
void SqliteStore::putServer(const GameServer& server) {
  const std::lock_guard guard(lock_);
  SqliteStatement(database_,
                  "INSERT INTO servers (id, name, maintenance) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT (id) DO UPDATE SET name = excluded.name, "
                  "maintenance = excluded.maintenance")
      .bind(1, server.id)
      .bind(2, server.name)
      .bind(3, std::int64_t{server.maintenance ? 1 : 0})
      .run();
}

// Changes the flag of an existing server only; unlike putServer it never creates a row.
bool SqliteStore::setServerMaintenance(const QString& id, bool maintenance) {
  const std::lock_guard guard(lock_);
  SqliteStatement(database_, "UPDATE servers SET maintenance = ?2 WHERE id = ?1")
      .bind(1, id)
      .bind(2, std::int64_t{maintenance ? 1 : 0})
      .run();
  // SQLite counts the rows an UPDATE matched, even when the value was the same already, so false
  // means that no server has this id. The count belongs to the connection's latest statement, so
  // it must be read while the lock is still held.
  return sqlite3_changes(database_.handle()) > 0;
}

void SqliteStore::removeServer(const QString& id) {
  const std::lock_guard guard(lock_);
  SqliteStatement(database_, "DELETE FROM servers WHERE id = ?1").bind(1, id).run();
}

std::vector<GameServer> SqliteStore::servers() {
  const std::lock_guard guard(lock_);
  SqliteStatement query(database_, "SELECT id, name, maintenance FROM servers ORDER BY position");
  std::vector<GameServer> result;
  while (query.step()) result.push_back({query.text(0), query.text(1), query.number(2) != 0});
  return result;
}

}  // namespace vintra::service
