/*
 * Turns the dashboard page's clicks into page changes: a call first tests the launcher's state on
 * the calling thread, then leaves the page work to a step queued with runOnUi.
 */
#include "launcher/main_extension.h"

#include "base/threads.h"
#include "remote/remote_resource_manager.h"
#include "storage/resource_manager.h"

namespace vintra {

bool TMainExtension::onDashboard() const { return pages_.State() == TMainState::Main; }

void TMainExtension::loginGunny() {
  if (!onDashboard()) return;
  // Captures the pages object by reference instead of `this`, so the queued step needs only the
  // pages to be alive when it runs.
  runOnUi([&pages = pages_] {
    pages.LoadGunnyLoginForm(QStringLiteral("0"), QString(), QStringLiteral("true"));
  });
}

void TMainExtension::loginClone() {
  if (!onDashboard()) return;
  runOnUi([&pages = pages_] { pages.LoadLoginCloneForm(); });
}

void TMainExtension::selectServer(const QString& username) {
  if (!onDashboard()) return;
  // The name is captured by copy, since the caller's string may be gone by then.
  runOnUi([&pages = pages_, username] { pages.EnterGameFromLocal(username); });
}

void TMainExtension::removeAccount(const QString& username) {
  if (!onDashboard()) return;
  TRemoteResourceManager::Instance().RemoveAccount(username);
  runOnUi([&pages = pages_, username] {
    const auto account = TResourceManager::Instance().ToolConfig()->GetAccount(username);
    account->SetCookies({});
    account->Save();
    pages.LoadDashboard();
  });
}

}  // namespace vintra
