#pragma once

#include <QString>
#include <optional>

#include "service/storage/service_store.h"

namespace vintra::service {

enum class SandboxLoginResult { Success, WrongPassword, CaptchaRequired };

struct SandboxLogin {
  SandboxLoginResult result = SandboxLoginResult::WrongPassword;
  QString username;      // the stored name, on success
  QString sessionToken;  // the new session's cookie value, on success
};

// The login rules of the publisher sandbox over the accounts in the store. Names compare
// lower-cased. After three wrong passwords in a row an account asks for its captcha: every
// attempt then needs the right password and the right captcha text (any case), and each failed
// one shows a new text. A login resets the count. Logins at the same time, in one process or in
// several over one store, each count: an attempt decided on an account that another one changed
// meanwhile is decided again.
class SandboxAccounts {
 public:
  static constexpr int kWrongPasswordsBeforeCaptcha = 3;

  explicit SandboxAccounts(ServiceStore& store) : store_(store) {}

  static QString NameOf(const QString& typedName) { return typedName.toLower(); }

  // Adds the account, or replaces its password; either way it starts with no wrong passwords.
  void put(const QString& name, const QString& password);
  void remove(const QString& name);

  SandboxLogin login(const QString& name, const QString& password, const QString& captcha);

  // The captcha text the account shows now; nothing for an unknown account.
  std::optional<QString> captchaText(const QString& name);

 private:
  ServiceStore& store_;
};

}  // namespace vintra::service
