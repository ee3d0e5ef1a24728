// The publisher sandbox's part of PostgresStore: its accounts, sessions and game keys.

#include "service/storage/postgres_store.h"

namespace vintra::service {

namespace {

constexpr char kListAccounts[] =
    "SELECT username, password_hash, failed_logins, captcha_text FROM sandbox_accounts "
    "ORDER BY username";
constexpr char kFindAccount[] =
    "SELECT username, password_hash, failed_logins, captcha_text FROM sandbox_accounts "
    "WHERE username = $1";

// Reads the columns by position, so both SELECT lists above must keep this order.
SandboxAccount AccountOf(const PostgresRows& rows, int row) {
  return {rows.text(row, 0), rows.text(row, 1), static_cast<int>(rows.number(row, 2)),
          rows.text(row, 3)};
}

}  // namespace

// An account already stored under the name is overwritten whole, its failed logins and captcha
// included. The row itself stays, so its sessions survive, unlike after a removal and a new
// insert.
void PostgresStore::putSandboxAccount(const SandboxAccount& account) {
  pool_.lease()->run(
      "INSERT INTO sandbox_accounts (username, password_hash, failed_logins, captcha_text) "
      "VALUES ($1, $2, $3, $4) "
      "ON CONFLICT (username) DO UPDATE SET password_hash = excluded.password_hash, "
      "failed_logins = excluded.failed_logins, captcha_text = excluded.captcha_text",
      {account.username, account.passwordHash, std::int64_t{account.failedLogins},
       account.captchaText});
}

// Game keys made for the user stay, since their table has no foreign key to the accounts. An
// unknown name deletes nothing and raises nothing.
void PostgresStore::removeSandboxAccount(const QString& username) {
  // Its sessions go with it (the foreign key cascades).
  pool_.lease()->run("DELETE FROM sandbox_accounts WHERE username = $1", {username});
}

std::vector<SandboxAccount> PostgresStore::sandboxAccounts() {
  // The lease ends with this statement, so the connection is back in the pool while the rows,
  // which own their result, are still being read.
  const PostgresRows rows = pool_.lease()->run(kListAccounts);
  std::vector<SandboxAccount> result;
  for (int row = 0; row < rows.count(); ++row) result.push_back(AccountOf(rows, row));
  return result;
}

std::optional<SandboxAccount> PostgresStore::sandboxAccount(const QString& username) {
  const PostgresRows rows = pool_.lease()->run(kFindAccount, {username});
  if (rows.count() == 0) return std::nullopt;
  return AccountOf(rows, 0);
}

// Returns false when the row no longer matches `seen`, also when the account is gone or has a new
// password. Say two logins both saw 2 failures and write 3: the first changes one row and gets
// true, the second looks for 2, finds 3, changes none and gets false.
bool PostgresStore::replaceSandboxLoginState(const SandboxAccount& seen, int failedLogins,
                                             const QString& captchaText) {
  // One statement both compares and writes: a login that came in between has changed the row,
  // so this one finds nothing to change.
  return pool_.lease()
             ->run(
                 "UPDATE sandbox_accounts SET failed_logins = $5, captcha_text = $6 "
                 "WHERE username = $1 AND password_hash = $2 AND failed_logins = $3 "
                 "AND captcha_text = $4",
                 {seen.username, seen.passwordHash, std::int64_t{seen.failedLogins},
                  seen.captchaText, std::int64_t{failedLogins}, captchaText})
             .changed() == 1;
}

// Raises StorageError when no account has this username (the foreign key) or the token is already
// stored (the primary key).
void PostgresStore::addSandboxSession(const QString& token, const QString& username) {
  pool_.lease()->run("INSERT INTO sandbox_sessions (token, username) VALUES ($1, $2)",
                     {token, username});
}

std::optional<QString> PostgresStore::sandboxSessionUser(const QString& token) {
  const PostgresRows rows =
      pool_.lease()->run("SELECT username FROM sandbox_sessions WHERE token = $1", {token});
  if (rows.count() == 0) return std::nullopt;
  return rows.text(0, 0);
}

// The column `used` is left to its default, false, so a new key can be claimed once. A key already
// stored raises StorageError.
void PostgresStore::addSandboxGameKey(const SandboxGameKey& gameKey) {
  pool_.lease()->run("INSERT INTO sandbox_game_keys (key, username, server_id) VALUES ($1, $2, $3)",
                     {gameKey.key, gameKey.username, gameKey.serverId});
}

// Does not look at `used`, so a key that was already claimed is still found.
std::optional<SandboxGameKey> PostgresStore::sandboxGameKey(const QString& key) {
  const PostgresRows rows = pool_.lease()->run(
      "SELECT key, username, server_id FROM sandbox_game_keys WHERE key = $1", {key});
  if (rows.count() == 0) return std::nullopt;
  return SandboxGameKey{rows.text(0, 0), rows.text(0, 1), rows.text(0, 2)};
}

// Key, username and server must all match. For a key stored for server A, a claim naming server B
// gives Unknown and leaves the key unused; the first claim naming A gives Claimed, the next one
// AlreadyUsed.
GameKeyClaim PostgresStore::claimSandboxGameKey(const SandboxGameKey& gameKey) {
  PostgresPool::Lease connection = pool_.lease();
  // One statement both checks and marks: a second claim waits for the first one's row and then
  // finds it used, whichever process it comes from.
  const std::vector<PostgresValue> match{gameKey.key, gameKey.username, gameKey.serverId};
  if (connection
          ->run("UPDATE sandbox_game_keys SET used = true "
                "WHERE key = $1 AND username = $2 AND server_id = $3 AND NOT used",
                match)
          .changed() == 1) {
    return GameKeyClaim::Claimed;
  }
  // The same match without the `used` condition tells why nothing was updated: a row found here
  // had been claimed before.
  const bool handedOut = connection
                             ->run(
                                 "SELECT 1 FROM sandbox_game_keys "
                                 "WHERE key = $1 AND username = $2 AND server_id = $3",
                                 match)
                             .count() > 0;
  return handedOut ? GameKeyClaim::AlreadyUsed : GameKeyClaim::Unknown;
}

}  // namespace vintra::service
