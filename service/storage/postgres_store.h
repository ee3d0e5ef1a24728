#pragma once

#include <string>

#include "service/storage/postgres_pool.h"
#include "service/storage/service_store.h"

namespace vintra::service {

// The service's storage in a PostgreSQL database (migrated on opening), shared by any number of
// service processes: each process keeps a pool of connections, and every operation that reads
// and then writes does both in one transaction. The publisher sandbox's part is in
// postgres_sandbox_store.cpp.
class PostgresStore final : public ServiceStore {
 public:
  // `connections` is the most operations that may run at once; more wait for a connection.
  PostgresStore(const std::string& connectionString, int connections);

  QString keyForDevice(const QString& deviceId) override;
  bool keyExists(const QString& key) override;

  bool addAccount(const QString& key, const QString& name, int limit) override;
  void removeAccount(const QString& key, const QString& name) override;
  QStringList accounts(const QString& key) override;

  bool saveBossConfig(const QString& key, const BossConfig& config, int limit) override;
  void removeBossConfig(const QString& key, const QString& id) override;
  std::vector<BossConfig> bossConfigs(const QString& key) override;

  void setValue(ValueTable table, const QString& name, const QString& value) override;
  void removeValue(ValueTable table, const QString& name) override;
  NamedValues values(ValueTable table) override;

  void putServer(const GameServer& server) override;
  void removeServer(const QString& id) override;
  std::vector<GameServer> servers() override;
  bool setServerMaintenance(const QString& id, bool maintenance) override;

  void putSandboxAccount(const SandboxAccount& account) override;
  void removeSandboxAccount(const QString& username) override;
  std::vector<SandboxAccount> sandboxAccounts() override;
  std::optional<SandboxAccount> sandboxAccount(const QString& username) override;
  bool replaceSandboxLoginState(const SandboxAccount& seen, int failedLogins,
                                const QString& captchaText) override;

  void addSandboxSession(const QString& token, const QString& username) override;
  std::optional<QString> sandboxSessionUser(const QString& token) override;

  void addSandboxGameKey(const SandboxGameKey& gameKey) override;
  std::optional<SandboxGameKey> sandboxGameKey(const QString& key) override;
  GameKeyClaim claimSandboxGameKey(const SandboxGameKey& gameKey) override;

 private:
  PostgresPool pool_;
};

}  // namespace vintra::service
