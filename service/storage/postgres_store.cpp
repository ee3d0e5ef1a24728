#include "service/storage/postgres_store.h"

#include <QCryptographicHash>
#include <QtEndian>

#include "service/storage/buffs_json.h"
#include "service/storage/postgres_schema.h"
#include "service/storage/service_key.h"

namespace vintra::service {

namespace {

struct ValueTableSql {
  const char* put;
  const char* remove;
  const char* list;
};

const ValueTableSql& SqlFor(ValueTable table) {
  static const ValueTableSql settings{
      "INSERT INTO settings (name, value_string) VALUES ($1, $2) "
      "ON CONFLICT (name) DO UPDATE SET value_string = excluded.value_string",
      "DELETE FROM settings WHERE name = $1",
      "SELECT name, value_string FROM settings ORDER BY name"};
  static const ValueTableSql urls{
      "INSERT INTO urls (name, value) VALUES ($1, $2) "
      "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
      "DELETE FROM urls WHERE name = $1", "SELECT name, value FROM urls ORDER BY name"};
  static const ValueTableSql dashboard{
      "INSERT INTO dashboard (name, value) VALUES ($1, $2) "
      "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
      "DELETE FROM dashboard WHERE name = $1", "SELECT name, value FROM dashboard ORDER BY name"};
  switch (table) {
    case ValueTable::Settings:
      return settings;
    case ValueTable::Urls:
      return urls;
    case ValueTable::Dashboard:
      return dashboard;
  }
  return settings;
}

// A key's rows of one table (accounts, boss configurations) whose count is limited. Table and
// column are this file's own constants, never outside text; `lockClass` tells the tables apart
// in the advisory locks.
struct LimitedRows {
  const char* table;
  const char* nameColumn;
  std::int64_t lockClass;
};

constexpr LimitedRows kAccountRows{"accounts", "name", 1};
constexpr LimitedRows kBossConfigRows{"boss_configs", "id", 2};

// Whether the key's rows have room for one named `name`: a name already there takes no new room.
// Called inside the transaction of the add, it first waits for any other add to the same key's
// rows, in any process, to end: without that turn, two adds could each count the same rows and
// together pass the limit. The turn is an advisory lock on the table and a hash of the key (two
// keys of the same hash merely take turns too).
bool HasRoomFor(PostgresConnection& connection, const LimitedRows& rows, const QString& key,
                const QString& name, int limit) {
  const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
  connection.run("SELECT pg_advisory_xact_lock($1::integer, $2::integer)",
                 {rows.lockClass, std::int64_t{qFromBigEndian<std::int32_t>(digest.constData())}});
  const std::string sql = std::string("SELECT COUNT(*), COUNT(*) FILTER (WHERE ") +
                          rows.nameColumn + " = $2) FROM " + rows.table + " WHERE key = $1";
  const PostgresRows count = connection.run(sql.c_str(), {key, name});
  return count.number(0, 1) > 0 || count.number(0, 0) < limit;
}

}  // namespace

PostgresStore::PostgresStore(const std::string& connectionString, int connections)
    : pool_(connectionString, connections) {
  MigratePostgresSchema(*pool_.lease());
}

QString PostgresStore::keyForDevice(const QString& deviceId) {
  PostgresPool::Lease connection = pool_.lease();
  // A device seen before keeps its row, and so its first key. The look-up is a statement of its
  // own, so it also sees a row that another process added at the same moment.
  connection->run(
      "INSERT INTO devices (device_id, key) VALUES ($1, $2) ON CONFLICT (device_id) DO NOTHING",
      {deviceId, NewServiceKey()});
  return connection->run("SELECT key FROM devices WHERE device_id = $1", {deviceId}).text(0, 0);
}

bool PostgresStore::keyExists(const QString& key) {
  return pool_.lease()->run("SELECT 1 FROM devices WHERE key = $1", {key}).count() > 0;
}

bool PostgresStore::addAccount(const QString& key, const QString& name, int limit) {
  PostgresPool::Lease connection = pool_.lease();
  PostgresTransaction transaction(*connection);
  if (!HasRoomFor(*connection, kAccountRows, key, name, limit)) return false;
  connection->run(
      "INSERT INTO accounts (key, name) VALUES ($1, $2) ON CONFLICT (key, name) DO NOTHING",
      {key, name});
  transaction.commit();
  return true;
}

void PostgresStore::removeAccount(const QString& key, const QString& name) {
  pool_.lease()->run("DELETE FROM accounts WHERE key = $1 AND name = $2", {key, name});
}

QStringList PostgresStore::accounts(const QString& key) {
  const PostgresRows rows =
      pool_.lease()->run("SELECT name FROM accounts WHERE key = $1 ORDER BY position", {key});
  QStringList names;
  for (int row = 0; row < rows.count(); ++row) names.append(rows.text(row, 0));
  return names;
}

bool PostgresStore::saveBossConfig(const QString& key, const BossConfig& config, int limit) {
  PostgresPool::Lease connection = pool_.lease();
  PostgresTransaction transaction(*connection);
  if (!HasRoomFor(*connection, kBossConfigRows, key, config.id, limit)) return false;
  connection->run(
      "INSERT INTO boss_configs (key, id, name, buffs) VALUES ($1, $2, $3, $4) "
      "ON CONFLICT (key, id) DO UPDATE SET name = excluded.name, buffs = excluded.buffs",
      {key, config.id, config.name, WriteBuffsJson(config.buffs)});
  transaction.commit();
  return true;
}

void PostgresStore::removeBossConfig(const QString& key, const QString& id) {
  pool_.lease()->run("DELETE FROM boss_configs WHERE key = $1 AND id = $2", {key, id});
}

std::vector<BossConfig> PostgresStore::bossConfigs(const QString& key) {
  const PostgresRows rows = pool_.lease()->run(
      "SELECT id, name, buffs FROM boss_configs WHERE key = $1 ORDER BY position", {key});
  std::vector<BossConfig> configs;
  for (int row = 0; row < rows.count(); ++row) {
    configs.push_back({rows.text(row, 0), rows.text(row, 1), ReadBuffsJson(rows.text(row, 2))});
  }
  return configs;
}

void PostgresStore::setValue(ValueTable table, const QString& name, const QString& value) {
  pool_.lease()->run(SqlFor(table).put, {name, value});
}

void PostgresStore::removeValue(ValueTable table, const QString& name) {
  pool_.lease()->run(SqlFor(table).remove, {name});
}

NamedValues PostgresStore::values(ValueTable table) {
  const PostgresRows rows = pool_.lease()->run(SqlFor(table).list);
  NamedValues result;
  for (int row = 0; row < rows.count(); ++row) {
    result.emplace_back(rows.text(row, 0), rows.text(row, 1));
  }
  return result;
}

void PostgresStore::putServer(const GameServer& server) {
  pool_.lease()->run(
      "INSERT INTO servers (id, name, maintenance) VALUES ($1, $2, $3) "
      "ON CONFLICT (id) DO UPDATE SET name = excluded.name, maintenance = excluded.maintenance",
      {server.id, server.name, server.maintenance});
}

bool PostgresStore::setServerMaintenance(const QString& id, bool maintenance) {
  return pool_.lease()
             ->run("UPDATE servers SET maintenance = $2 WHERE id = $1", {id, maintenance})
             .changed() > 0;
}

void PostgresStore::removeServer(const QString& id) {
  pool_.lease()->run("DELETE FROM servers WHERE id = $1", {id});
}

std::vector<GameServer> PostgresStore::servers() {
  const PostgresRows rows =
      pool_.lease()->run("SELECT id, name, maintenance FROM servers ORDER BY position");
  std::vector<GameServer> result;
  for (int row = 0; row < rows.count(); ++row) {
    result.push_back({rows.text(row, 0), rows.text(row, 1), rows.flag(row, 2)});
  }
  return result;
}

}  // namespace vintra::service
