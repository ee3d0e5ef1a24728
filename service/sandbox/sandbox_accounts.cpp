/*
 * Decides sandbox logins and records their outcome in the store. login() reads the account, lets
 * Decide work out the result and the next state without touching the store, then writes that state
 * only if the account is still as it was read. A success opens its session after that write, so an
 * attempt that lost the race leaves none behind.
 */
#include "service/sandbox/sandbox_accounts.h"

#include "service/sandbox/captcha.h"
#include "service/sandbox/password_hash.h"
#include "service/storage/service_key.h"

namespace vintra::service {

namespace {

// What an attempt comes to, and the login state the account has after it.
struct LoginDecision {
  SandboxLoginResult result;
  int failedLogins;
  QString captchaText;
};

LoginDecision Decide(const SandboxAccount& account, const QString& password,
                     const QString& captcha) {
  const bool passwordRight = PasswordMatches(password, account.passwordHash);
  // With 2 failures a wrong password makes 3 and still answers WrongPassword; the next attempt
  // comes in here, where a failure keeps the count at 3.
  if (account.failedLogins >= SandboxAccounts::kWrongPasswordsBeforeCaptcha) {
    const bool captchaRight =
        !captcha.isEmpty() && captcha.compare(account.captchaText, Qt::CaseInsensitive) == 0;
    if (passwordRight && captchaRight) return {SandboxLoginResult::Success, 0, NewCaptchaText()};
    // The answer does not tell whether the password or the captcha was wrong.
    return {SandboxLoginResult::CaptchaRequired, account.failedLogins, NewCaptchaText()};
  }
  if (passwordRight) return {SandboxLoginResult::Success, 0, NewCaptchaText()};
  return {SandboxLoginResult::WrongPassword, account.failedLogins + 1, account.captchaText};
}

}  // namespace

void SandboxAccounts::put(const QString& name, const QString& password) {
  store_.putSandboxAccount({NameOf(name), HashPassword(password), 0, NewCaptchaText()});
}

void SandboxAccounts::remove(const QString& name) { store_.removeSandboxAccount(NameOf(name)); }

SandboxLogin SandboxAccounts::login(const QString& name, const QString& password,
                                    const QString& captcha) {
  for (;;) {
    const std::optional<SandboxAccount> account = store_.sandboxAccount(NameOf(name));
    // An unknown name answers like a wrong password, and nothing is counted.
    if (!account) return {SandboxLoginResult::WrongPassword, {}, {}};
    const LoginDecision decision = Decide(*account, password, captcha);
    // If two wrong passwords both read a count of 1, the first writes 2; the second is turned down
    // here, reads 2 and writes 3.
    if (!store_.replaceSandboxLoginState(*account, decision.failedLogins, decision.captchaText)) {
      continue;  // another login changed the account first
    }
    if (decision.result != SandboxLoginResult::Success) return {decision.result, {}, {}};
    const QString token = NewServiceKey();
    store_.addSandboxSession(token, account->username);
    return {SandboxLoginResult::Success, account->username, token};
  }
}

std::optional<QString> SandboxAccounts::captchaText(const QString& name) {
  const std::optional<SandboxAccount> account = store_.sandboxAccount(NameOf(name));
  if (!account) return std::nullopt;
  return account->captchaText;
}

}  // namespace vintra::service
