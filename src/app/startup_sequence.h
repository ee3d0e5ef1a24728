#pragma once

#include <QString>
#include <functional>

#include "remote/startup_exchange.h"

namespace vintra {

// What the start-up sequence asks of the windows; all run on the UI thread.
struct StartupWindows {
  std::function<void()> openLauncher;
  std::function<void(const QString& content)> notiAndQuit;
  // Ends the process with exit code 0, without a message.
  std::function<void()> quit;
};

// The start-up sequence, run once when the splash first shows: two pool tasks side by side, the
// cleaning of log files older than a day and the start-up exchange. The exchange's outcome comes
// back to the UI thread as exactly one of: the launcher opens; the update prompt (on Yes the
// updater script next to the program starts with elevation and the splash stays until it takes
// over, or NotiAndQuit with MsgUpdaterFailed when it cannot start; on No the process ends with
// code 0); or the failure ("Err03: <type>: <message>" logged, then NotiAndQuit with
// MsgConnectFailed when the service could not be reached, else MsgInvalidData).
// `exchange` is the exchange to run (tests give their own).
void StartStartupSequence(
    StartupWindows windows,
    std::function<StartupOutcome()> exchange = [] { return RunStartupExchange(); });

// The UI thread's part: acts on one outcome as above.
void ApplyStartupOutcome(const StartupOutcome& outcome, const StartupWindows& windows);

// The updater script: "updater.sh" in the program's folder.
QString UpdaterScriptPath();

}  // namespace vintra
