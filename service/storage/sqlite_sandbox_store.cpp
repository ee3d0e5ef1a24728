// The publisher sandbox's part of SqliteStore: its accounts, sessions and game keys.

#include "service/storage/sqlite_store.h"

namespace vintra::service {

namespace {

// AccountOf reads these columns by position, so their order here and in kFindAccount must stay the
// same.
constexpr char kListAccounts[] =
    "SELECT username, password_hash, failed_logins, captcha_text FROM sandbox_accounts "
    "ORDER BY username";
constexpr char kFindAccount[] =
    "SELECT username, password_hash, failed_logins, captcha_text FROM sandbox_accounts "
    "WHERE username = ?1";

// Valid only right after step() returned true, while the statement stands on a row.
SandboxAccount AccountOf(const SqliteStatement& row) {
  return {row.text(0), row.text(1), static_cast<int>(row.number(2)), row.text(3)};
}

}  // namespace

// The upsert changes an existing row in place. Deleting and inserting it again would trigger the
// cascade and end the account's sessions.
void SqliteStore::putSandboxAccount(const SandboxAccount& account) {
  // The connection serves one thread at a time, so each method here holds the lock for its whole
  // run.
  const std::lock_guard guard(lock_);
  SqliteStatement(database_,
                  "INSERT INTO sandbox_accounts "
                  "(username, password_hash, failed_logins, captcha_text) VALUES (?1, ?2, ?3, ?4) "
                  "ON CONFLICT (username) DO UPDATE SET password_hash = excluded.password_hash, "
                  "failed_logins = excluded.failed_logins, captcha_text = excluded.captcha_text")
      .bind(1, account.username)
      .bind(2, account.passwordHash)
      .bind(3, std::int64_t{account.failedLogins})
      .bind(4, account.captchaText)
      .run();
}

// Game keys have no foreign key to the account, so they outlive it. An unknown name deletes
// nothing.
void SqliteStore::removeSandboxAccount(const QString& username) {
  const std::lock_guard guard(lock_);
  // Its sessions go with it (the foreign key cascades).
  SqliteStatement(database_, "DELETE FROM sandbox_accounts WHERE username = ?1")
      .bind(1, username)
      .run();
}

std::vector<SandboxAccount> SqliteStore::sandboxAccounts() {
  const std::lock_guard guard(lock_);
  SqliteStatement query(database_, kListAccounts);
  std::vector<SandboxAccount> result;
  while (query.step()) result.push_back(AccountOf(query));
  return result;
}

std::optional<SandboxAccount> SqliteStore::sandboxAccount(const QString& username) {
  const std::lock_guard guard(lock_);
  SqliteStatement query(database_, kFindAccount);
  if (!query.bind(1, username).step()) return std::nullopt;
  return AccountOf(query);
}

// Two logins that both read 2 failed logins may both try to write 3: the first matches and returns
// true, the second looks for 2, finds 3 and returns false.
bool SqliteStore::replaceSandboxLoginState(const SandboxAccount& seen, int failedLogins,
                                           const QString& captchaText) {
  const std::lock_guard guard(lock_);
  // One statement both compares and writes, so a login from another process that came in
  // between leaves this one nothing to change.
  SqliteStatement(database_,
                  "UPDATE sandbox_accounts SET failed_logins = ?5, captcha_text = ?6 "
                  "WHERE username = ?1 AND password_hash = ?2 AND failed_logins = ?3 "
                  "AND captcha_text = ?4")
      .bind(1, seen.username)
      .bind(2, seen.passwordHash)
      .bind(3, std::int64_t{seen.failedLogins})
      .bind(4, seen.captchaText)
      .bind(5, std::int64_t{failedLogins})
      .bind(6, captchaText)
      .run();
  // SQLite reports the rows changed by the connection's latest write, so the lock must still be
  // held here. The user name is the primary key, so the count is 0 or 1.
  return sqlite3_changes(database_.handle()) == 1;
}

// The foreign key demands an existing account and the primary key a new token; breaking either
// raises StorageError.
void SqliteStore::addSandboxSession(const QString& token, const QString& username) {
  const std::lock_guard guard(lock_);
  SqliteStatement(database_, "INSERT INTO sandbox_sessions (token, username) VALUES (?1, ?2)")
      .bind(1, token)
      .bind(2, username)
      .run();
}

// Removing an account deletes its session rows, so its old tokens give nullopt here.
std::optional<QString> SqliteStore::sandboxSessionUser(const QString& token) {
  const std::lock_guard guard(lock_);
  SqliteStatement query(database_, "SELECT username FROM sandbox_sessions WHERE token = ?1");
  if (!query.bind(1, token).step()) return std::nullopt;
  return query.text(0);
}

// A new row starts with `used` at 0 through the column's default. A key that is already stored
// raises StorageError instead of being replaced.
void SqliteStore::addSandboxGameKey(const SandboxGameKey& gameKey) {
  const std::lock_guard guard(lock_);
  SqliteStatement(database_,
                  "INSERT INTO sandbox_game_keys (key, username, server_id) VALUES (?1, ?2, ?3)")
      .bind(1, gameKey.key)
      .bind(2, gameKey.username)
      .bind(3, gameKey.serverId)
      .run();
}

// The `used` mark is neither checked nor returned, so a claimed key is still found.
std::optional<SandboxGameKey> SqliteStore::sandboxGameKey(const QString& key) {
  const std::lock_guard guard(lock_);
  SqliteStatement query(database_,
                        "SELECT key, username, server_id FROM sandbox_game_keys WHERE key = ?1");
  if (!query.bind(1, key).step()) return std::nullopt;
  return SandboxGameKey{query.text(0), query.text(1), query.text(2)};
}

// For a key stored for one user and server, the first matching claim gives Claimed and the next
// AlreadyUsed; the same key with another server gives Unknown and stays unused.
GameKeyClaim SqliteStore::claimSandboxGameKey(const SandboxGameKey& gameKey) {
  const std::lock_guard guard(lock_);
  // One statement both checks and marks, so a second claim, even from another process, finds
  // nothing left to change.
  SqliteStatement(database_,
                  "UPDATE sandbox_game_keys SET used = 1 "
                  "WHERE key = ?1 AND username = ?2 AND server_id = ?3 AND used = 0")
      .bind(1, gameKey.key)
      .bind(2, gameKey.username)
      .bind(3, gameKey.serverId)
      .run();
  if (sqlite3_changes(database_.handle()) == 1) return GameKeyClaim::Claimed;
  // This runs only after the update matched nothing. It leaves out the `used` condition, so a row
  // found here means the key had already been claimed.
  SqliteStatement query(database_,
                        "SELECT 1 FROM sandbox_game_keys "
                        "WHERE key = ?1 AND username = ?2 AND server_id = ?3");
  const bool handedOut =
      query.bind(1, gameKey.key).bind(2, gameKey.username).bind(3, gameKey.serverId).step();
  return handedOut ? GameKeyClaim::AlreadyUsed : GameKeyClaim::Unknown;
}

}  // namespace vintra::service
