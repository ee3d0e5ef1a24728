#pragma once

#include <QString>
#include <cstdint>

#include "launcher/main_state.h"

namespace vintra {

// The launcher's page operations, as the script objects and the login see them. The launcher
// window implements them; tests record them. `State` and `PageNumber` may be read on any thread;
// every other operation runs on the UI thread only (callers elsewhere queue it with runOnUi).
class LauncherPages {
 public:
  virtual ~LauncherPages() = default;

  virtual TMainState State() const = 0;
  // Counts the pages loaded so far: a late result compares it with the number it started on to
  // learn whether its page is still the one shown.
  virtual std::uint64_t PageNumber() const = 0;

  virtual void LoadDashboard() = 0;
  virtual void LoadGunnyLoginForm(const QString& err, const QString& username,
                                  const QString& save) = 0;
  virtual void LoadLoginCloneForm() = 0;
  virtual void LoadServerSelector() = 0;
  // Goes on with a saved account: its cookies lead to the server selector, none to the login page.
  virtual void EnterGameFromLocal(const QString& username) = 0;
  // Opens a game window with the current login values and closes the launcher.
  virtual void OpenGameClient() = 0;
};

}  // namespace vintra
