#pragma once

#include <QString>
#include <QStringList>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace vintra::service {

// One boss configuration as a key holds it: its id, its name and one buff text per turn.
struct BossConfig {
  QString id;
  QString name;
  QStringList buffs;
  bool operator==(const BossConfig&) const = default;
};

// A game server offered on the server selector page.
struct GameServer {
  QString id;
  QString name;
  bool maintenance = false;
  bool operator==(const GameServer&) const = default;
};

// A publisher account that the offline publisher sandbox accepts: its password only as a salted
// hash, the wrong passwords given since its last login, and the captcha text it shows now.
struct SandboxAccount {
  QString username;
  QString passwordHash;
  int failedLogins = 0;
  QString captchaText;
  bool operator==(const SandboxAccount&) const = default;
};

// A game key that the publisher sandbox handed out, with the account and server it is for.
struct SandboxGameKey {
  QString key;
  QString username;
  QString serverId;
  bool operator==(const SandboxGameKey&) const = default;
};

// What claiming a game key for a login on the sandbox's game socket found.
enum class GameKeyClaim {
  Claimed,      // the key was handed out for that user and server, and is used from now on
  AlreadyUsed,  // the key was handed out for that user and server, and an earlier login used it
  Unknown,      // no key was handed out for that user and server
};

// Named texts that the operator configures, each kind in a table of its own:
//   Settings   the "settings" of the start-up answer (name -> valueString)
//   Urls       the "urls" of the start-up answer
//   Dashboard  the dashboard values of the service session (title, notice, accountLimit)
enum class ValueTable { Settings, Urls, Dashboard };

using NamedValues = std::vector<std::pair<QString, QString>>;

// Everything the service keeps. Implementations are safe to call from several threads at once.
// Texts are stored and returned exactly as given (any characters, U+0000 included). Failures of
// the storage itself raise StorageError.
class ServiceStore {
 public:
  virtual ~ServiceStore() = default;

  // The key of the device, issued on its first call and the same on every later one.
  virtual QString keyForDevice(const QString& deviceId) = 0;
  virtual bool keyExists(const QString& key) = 0;

  // Saved publisher accounts of a key, in the order they were first added. Adding a name the
  // key already has keeps its place; removing a name it lacks does nothing. An add is refused
  // (false, nothing changed) when the key already holds `limit` names; the count and the add are
  // one step, so adds at the same time never pass the limit together.
  virtual bool addAccount(const QString& key, const QString& name, int limit) = 0;
  virtual void removeAccount(const QString& key, const QString& name) = 0;
  virtual QStringList accounts(const QString& key) = 0;

  // Boss configurations of a key, in the order they were first saved. Saving an id the key
  // already has replaces its name and buffs in place. A new id is refused (false, nothing
  // changed) when the key already holds `limit` configurations; the count and the save are one
  // step. Without a limit, as tools and tests fill a store, nothing is refused.
  virtual bool saveBossConfig(const QString& key, const BossConfig& config,
                              int limit = std::numeric_limits<int>::max()) = 0;
  virtual void removeBossConfig(const QString& key, const QString& id) = 0;
  virtual std::vector<BossConfig> bossConfigs(const QString& key) = 0;

  // Operator values, listed by name.
  virtual void setValue(ValueTable table, const QString& name, const QString& value) = 0;
  virtual void removeValue(ValueTable table, const QString& name) = 0;
  virtual NamedValues values(ValueTable table) = 0;

  // Game servers, in the order they were first added; adding an id again replaces its name and
  // maintenance flag in place.
  virtual void putServer(const GameServer& server) = 0;
  virtual void removeServer(const QString& id) = 0;
  virtual std::vector<GameServer> servers() = 0;
  // Returns false, changing nothing, when there is no server with that id.
  virtual bool setServerMaintenance(const QString& id, bool maintenance) = 0;

  // Sandbox accounts, listed by user name; putting a name again replaces the whole account.
  // Removing an account also ends its sessions.
  virtual void putSandboxAccount(const SandboxAccount& account) = 0;
  virtual void removeSandboxAccount(const QString& username) = 0;
  virtual std::vector<SandboxAccount> sandboxAccounts() = 0;
  virtual std::optional<SandboxAccount> sandboxAccount(const QString& username) = 0;
  // Changes only the login state of the account `seen` names, and only while the account still
  // is exactly `seen`; false, changing nothing, when it changed meanwhile or is gone. Compare and
  // write are one step, so a login that decides on the account as it read it never overwrites
  // another login's count, whichever thread or process that came from.
  virtual bool replaceSandboxLoginState(const SandboxAccount& seen, int failedLogins,
                                        const QString& captchaText) = 0;

  // Sandbox login sessions: the session cookie's value and the account it belongs to.
  virtual void addSandboxSession(const QString& token, const QString& username) = 0;
  virtual std::optional<QString> sandboxSessionUser(const QString& token) = 0;

  // Game keys the sandbox handed out.
  virtual void addSandboxGameKey(const SandboxGameKey& gameKey) = 0;
  virtual std::optional<SandboxGameKey> sandboxGameKey(const QString& key) = 0;
  // Uses the key for a game-socket login, at most once: of any number of claims, from any
  // threads or processes, only one finds it Claimed. The game page keeps accepting a used key.
  virtual GameKeyClaim claimSandboxGameKey(const SandboxGameKey& gameKey) = 0;
};

}  // namespace vintra::service
