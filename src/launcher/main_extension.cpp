#include "launcher/main_extension.h"

#include "platform/threads.h"
#include "remote/remote_resource_manager.h"
#include "storage/resource_manager.h"

namespace vintra {

bool TMainExtension::onDashboard() const { return pages_.State() == TMainState::Main; }

void TMainExtension::loginGunny() {
  if (!onDashboard()) return;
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

void TMainExtension::Call(const ScriptCall& call) {
  if (call.method == QLatin1String("loginGunny")) {
    loginGunny();
  } else if (call.method == QLatin1String("loginClone")) {
    loginClone();
  } else if (call.method == QLatin1String("selectServer")) {
    selectServer(call.text(0));
  } else if (call.method == QLatin1String("removeAccount")) {
    removeAccount(call.text(0));
  }
}

}  // namespace vintra
