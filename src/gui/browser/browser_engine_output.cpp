#include "gui/browser/browser_engine_output.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QtGlobal>

namespace vintra {

void QuietBrowserEngineOutput() {
  // Chromium keeps the last of a repeated switch, so one the user gives, later in the line, wins.
  const QByteArray userFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", QByteArray("--log-level=3 ") + userFlags);
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

}  // namespace vintra
