/*
 * Runs the start-up work on the pool and turns its result into one action on the windows.
 * StartStartupSequence queues two tasks that do not wait for each other; the second runs the
 * exchange and posts its outcome to the UI thread, where ApplyStartupOutcome has std::visit pick
 * the OutcomeActions overload for the alternative it holds.
 */
#include "app/startup_sequence.h"

#include <QCoreApplication>
#include <QDir>

#include "base/log.h"
#include "base/messages.h"
#include "base/threads.h"
#include "ports/message_box.h"
#include "ports/shell.h"
#include "storage/data_paths.h"
#include "storage/maintenance.h"

namespace vintra {

namespace {

constexpr int kLogAgeLimitMinutes = 1440;

// Holds the windows by reference, so it must not outlive the std::visit call it is made for.
struct OutcomeActions {
  const StartupWindows& windows;

  void operator()(const StartupGoOn&) const { windows.openLauncher(); }
  // Without the updater the splash would stay on screen for good: every way out ends the process
  // but the one where the updater takes over.
  void operator()(const StartupUpdateRequired&) const {
    if (!messageBoxes().confirm(MsgUpdateRequired)) {
      windows.quit();
    } else if (!shell().runElevated(UpdaterScriptPath())) {
      windows.notiAndQuit(MsgUpdaterFailed);
    }
  }
  void operator()(const StartupFailure& failure) const {
    VtLogFormat(QStringLiteral("Err03: %s: %s"), failure.typeName, failure.message);
    windows.notiAndQuit(failure.unreachable ? MsgConnectFailed : MsgInvalidData);
  }
};

}  // namespace

void StartStartupSequence(StartupWindows windows, std::function<StartupOutcome()> exchange) {
  runInPool([] { CleanTrash(VintraFolder(), kLogAgeLimitMinutes); });
  runInPool([windows = std::move(windows), exchange = std::move(exchange)] {
    const StartupOutcome outcome = exchange();
    // Captures copies, because the pool task and its own captures may be gone before the UI thread
    // runs this.
    runOnUi([windows, outcome] { ApplyStartupOutcome(outcome, windows); });
  });
}

void ApplyStartupOutcome(const StartupOutcome& outcome, const StartupWindows& windows) {
  std::visit(OutcomeActions{windows}, outcome);
}

QString UpdaterScriptPath() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("updater.sh"));
}

}  // namespace vintra
