/*
 * Opens addresses in the default browser and starts programs through pkexec, logging a failed
 * start.
 */
#include "gui/desktop_shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include "base/log.h"

namespace vintra {

void DesktopShell::openExternal(const QString& url) {
  if (!QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode))) {
    VtLog(QStringLiteral("Could not open in the default browser: ") + url);
  }
}

void DesktopShell::runElevated(const QString& program) {
  // Success means only that pkexec started, not that the user authenticated or the program ran.
  if (!QProcess::startDetached(QStringLiteral("pkexec"), {program})) {
    VtLog(QStringLiteral("Could not start with pkexec: ") + program);
  }
}

}  // namespace vintra
