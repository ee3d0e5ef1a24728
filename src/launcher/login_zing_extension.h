#pragma once

#include <QString>

#include "launcher/launcher_pages.h"

namespace vintra {

// The login page's script object `loginZingApp`. Both methods may be called on any thread (the
// script bridge calls them on its own); they act only while the launcher shows the login page,
// and every page operation they lead to runs on the UI thread.
class TLoginZingExtension {
 public:
  // The pages must outlive every login started here.
  explicit TLoginZingExtension(LauncherPages& pages) : pages_(pages) {}

  // Starts the login on the thread pool and returns at once. A captcha request or an unknown
  // refusal reloads the login page with err "2005" or "0", the name as typed and the save flag
  // ("-1" for save 1, else "0"); the result's message is shown; a success makes the login current
  // and opens the server selector. A result that comes after the player has left the login page
  // changes no page, shows nothing and leaves the login values alone (a saved account is still
  // saved).
  void login(const QString& username, const QString& password, const QString& captcha, int save);
  // Goes back to the dashboard.
  void goBack();

 private:
  LauncherPages& pages_;
};

}  // namespace vintra
