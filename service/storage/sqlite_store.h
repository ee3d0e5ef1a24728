#pragma once

#include <mutex>

#include "service/storage/service_store.h"
#include "service/storage/sqlite_database.h"

namespace vintra::service {

// The service's storage in one SQLite file (created and migrated on opening). One connection,
// used by one thread at a time; other processes (the admin command) may use the file meanwhile.
class SqliteStore final : public ServiceStore {
 public:
  explicit SqliteStore(const QString& path);

  QString keyForDevice(const QString& deviceId) override;
  bool keyExists(const QString& key) override;

  void addAccount(const QString& key, const QString& name) override;
  void removeAccount(const QString& key, const QString& name) override;
  QStringList accounts(const QString& key) override;

  void saveBossConfig(const QString& key, const BossConfig& config) override;
  void removeBossConfig(const QString& key, const QString& id) override;
  std::vector<BossConfig> bossConfigs(const QString& key) override;

  void setValue(ValueTable table, const QString& name, const QString& value) override;
  void removeValue(ValueTable table, const QString& name) override;
  NamedValues values(ValueTable table) override;

  void putServer(const GameServer& server) override;
  void removeServer(const QString& id) override;
  std::vector<GameServer> servers() override;

  void putSandboxAccount(const SandboxAccount& account) override;
  void removeSandboxAccount(const QString& username) override;
  std::vector<SandboxAccount> sandboxAccounts() override;

 private:
  std::mutex lock_;
  SqliteDatabase database_;
};

}  // namespace vintra::service
