#pragma once

#include <functional>

#include "automation/auto_command.h"
#include "automation/auto_play_windows.h"
#include "launcher/launcher_pages.h"
#include "login/game_key.h"
#include "login/zing_manager.h"

namespace vintra {

// The unattended start of the process for one account: the command of the -auto switch (empty
// without it), and the run that logs the account in, or reuses its saved cookies, fetches the
// game key and opens the game window. The game window reads the bag password and the note from
// here. UI thread only.
class TAutoController {
 public:
  // Ends the process with the exit code given.
  using EndProcess = std::function<void(int exitCode)>;

  static TAutoController& Instance();

  // Takes the switch value (ParseAutoCommand; its errors are raised) and sets Speed to 0.4.
  void SetCommand(const QString& value);

  // Plays the command's account. The publisher requests run on the pool; their results are
  // applied here on the UI thread:
  //   login needed and refused  captcha: the launcher's login page with err 2005; other results:
  //                             their message, the launcher stays;
  //   game key refused          expired login: the login page with err 0; other results: their
  //                             message and the dashboard;
  //   either refused, with the note "autoout": a log line, and the process ends with the
  //                             failure's own code (auto_exit_code.h);
  //   game key                  a game window, automatic when the note says "autoout", captioned
  //                             note + " - " + its caption; either result of its game ends the
  //                             process with code 0 (autoDone); the launcher closes.
  // An error raised by a request reaches the application's error handler on the UI thread.
  // `launcher` and `windows` must outlive the run.
  void Run(LauncherPages& launcher, AutoPlayWindows& windows, EndProcess endProcess);

  const QString& BagPwd() const { return command_.BagPwd; }
  const QString& Note() const { return command_.Note; }
  const AutoCommand& Command() const { return command_; }
  double Speed = 1.0;

 private:
  void applyLogin(const ZingLoginOutcome& outcome);
  void requestGameKey();
  void applyGameKey(const GameKeyOutcome& outcome);
  bool endUnattended(TZingAPIResult result, bool gameKeyStage);

  AutoCommand command_;
  LauncherPages* launcher_ = nullptr;
  AutoPlayWindows* windows_ = nullptr;
  EndProcess endProcess_;
};

}  // namespace vintra
