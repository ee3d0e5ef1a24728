#include "service/sandbox/sandbox_accounts.h"

#include "service/sandbox/captcha.h"
#include "service/sandbox/password_hash.h"
#include "service/storage/service_key.h"

namespace vintra::service {

void SandboxAccounts::put(const QString& name, const QString& password) {
  store_.putSandboxAccount({NameOf(name), HashPassword(password), 0, NewCaptchaText()});
}

void SandboxAccounts::remove(const QString& name) { store_.removeSandboxAccount(NameOf(name)); }

SandboxLogin SandboxAccounts::login(const QString& name, const QString& password,
                                    const QString& captcha) {
  const std::lock_guard guard(lock_);
  const std::optional<SandboxAccount> account = store_.sandboxAccount(NameOf(name));
  if (!account) return {SandboxLoginResult::WrongPassword, {}, {}};
  const bool passwordRight = PasswordMatches(password, account->passwordHash);
  if (account->failedLogins >= kWrongPasswordsBeforeCaptcha) {
    const bool captchaRight =
        !captcha.isEmpty() && captcha.compare(account->captchaText, Qt::CaseInsensitive) == 0;
    if (passwordRight && captchaRight) return succeed(account->username);
    store_.setSandboxLoginState(account->username, account->failedLogins, NewCaptchaText());
    return {SandboxLoginResult::CaptchaRequired, {}, {}};
  }
  if (passwordRight) return succeed(account->username);
  store_.setSandboxLoginState(account->username, account->failedLogins + 1, account->captchaText);
  return {SandboxLoginResult::WrongPassword, {}, {}};
}

std::optional<QString> SandboxAccounts::captchaText(const QString& name) {
  const std::optional<SandboxAccount> account = store_.sandboxAccount(NameOf(name));
  if (!account) return std::nullopt;
  return account->captchaText;
}

SandboxLogin SandboxAccounts::succeed(const QString& username) {
  store_.setSandboxLoginState(username, 0, NewCaptchaText());
  const QString token = NewServiceKey();
  store_.addSandboxSession(token, username);
  return {SandboxLoginResult::Success, username, token};
}

}  // namespace vintra::service
