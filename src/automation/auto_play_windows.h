#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace vintra {

// Where an automatic game reports its result: the tool module's "autoCloneResult", 0 to the
// first handler, any other code to the second. `onClosed` hears that the window closed, whoever
// closed it (optional).
struct AutoResultHandlers {
  std::function<void(std::int32_t code)> onSuccess;
  std::function<void(std::int32_t code)> onFailed;
  std::function<void()> onClosed;
  // The game movie could not be read (optional); the window tries again later.
  std::function<void()> onMovieFailed;
};

// Names one game window that unattended play opened.
using AutoGameNumber = std::uint64_t;

// What unattended play asks of the windows besides the launcher's pages. The launcher window
// implements it; tests record it. UI thread only.
class AutoPlayWindows {
 public:
  virtual ~AutoPlayWindows() = default;

  virtual void ShowLauncher() = 0;
  virtual void CloseLauncher() = 0;
  virtual QString LauncherCaption() const = 0;
  // Runs the script in the main frame of the launcher's page, whatever page it shows.
  virtual void RunLauncherScript(const QString& script) = 0;

  // Opens a game window for the current login values and makes it the current one, its results
  // going to `results`. With a prefix, its caption becomes prefix + " - " + the caption it gave
  // itself. The window reads autoRunning while it is made. Returns the window's number, by which
  // its opener closes it.
  virtual AutoGameNumber OpenAutoGame(AutoResultHandlers results,
                                      const std::optional<QString>& captionPrefix) = 0;
  // Closes that game window without asking (not whichever window is current now): its game stops
  // and it goes away; then runs `closed`. A window that is asking its player something (its close
  // question, say) is left alone until the answer, and `closed` waits with it.
  virtual void CloseAutoGame(AutoGameNumber game, std::function<void()> closed) = 0;
  // A clone run started (true) or ended (false): while it goes on, its game windows follow each
  // other, so the windows may prepare the next one.
  virtual void CloneRunGoing(bool going) = 0;
};

}  // namespace vintra
