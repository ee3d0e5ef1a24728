#pragma once

#include <QString>

#include "launcher/launcher_pages.h"

namespace vintra {

// The server selector's script object `serverApp`. `join` may be called on any thread (the script
// bridge calls it on its own); it acts only while the launcher shows the server selector, and
// every page operation it leads to runs on the UI thread.
class TGameServerExtension {
 public:
  // The pages must outlive every join started here.
  explicit TGameServerExtension(LauncherPages& pages) : pages_(pages) {}

  // Makes the server the current one and asks for its game key on the thread pool. Cookies the
  // publisher no longer takes (or an unknown answer) reopen the login page with err "0", a captcha
  // request with err "2005", both with the current name and save "true"; other results show their
  // message; a key opens the game window.
  void join(const QString& serverId);

 private:
  LauncherPages& pages_;
};

}  // namespace vintra
