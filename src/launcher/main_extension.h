#pragma once

#include <QString>

#include "launcher/launcher_pages.h"

namespace vintra {

// The dashboard's script object `mainApp`. Its methods run on the script-bridge thread; each acts
// only while the launcher shows the dashboard (state Main), so a stale button on a page being
// replaced does nothing. Page operations and the account file are queued to the UI thread.
class TMainExtension {
 public:
  explicit TMainExtension(LauncherPages& pages) : pages_(pages) {}

  // Opens the publisher login page for a new account.
  void loginGunny();
  // Opens the clone list page.
  void loginClone();
  // Goes on with a saved account: the server selector when it has cookies, else the login page.
  void selectServer(const QString& username);
  // Reports the removal to the service (on the calling thread, the page waits; its errors do not
  // matter), then empties the account's cookies, saves its file and reloads the dashboard.
  void removeAccount(const QString& username);

 private:
  bool onDashboard() const;

  LauncherPages& pages_;
};

}  // namespace vintra
