#include "gui/desktop/desktop_shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "base/log.h"

namespace vintra {

void DesktopShell::openExternal(const QString& url) {
  if (!QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode))) {
    VtLog(QStringLiteral("Could not open in the default browser: ") + url);
  }
}

// pkexec itself starts even for a program that is missing, so that is checked first.
bool DesktopShell::runElevated(const QString& program) {
  if (!QFileInfo(program).isExecutable()) {
    VtLog(QStringLiteral("Not an executable program: ") + program);
    return false;
  }
  if (!QProcess::startDetached(QStringLiteral("pkexec"), {program})) {
    VtLog(QStringLiteral("Could not start with pkexec: ") + program);
    return false;
  }
  return true;
}

}  // namespace vintra
