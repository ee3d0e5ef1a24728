/*
 * Chooses between login page and server selector by whether the account has saved cookies; without
 * them, the current login values stay untouched.
 */
#include "launcher/saved_account_entry.h"

#include "login/login_values.h"
#include "storage/account_config.h"
#include "storage/resource_manager.h"
#include "storage/tool_config.h"

namespace vintra {

void EnterGameWithSavedAccount(LauncherPages& pages, const QString& username) {
  const QStringList cookies =
      TResourceManager::Instance().ToolConfig()->GetAccount(username)->Cookies();
  if (cookies.isEmpty()) {
    pages.LoadGunnyLoginForm(QStringLiteral("0"), username, QStringLiteral("true"));
    return;
  }
  // Both values are set before the load, so the selector is requested with this account current.
  ZingUsername = username;
  ZingCookies = cookies;
  pages.LoadServerSelector();
}

}  // namespace vintra
