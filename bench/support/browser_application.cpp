/*
 * Prepares the process-wide Qt application and reads input files whole, aborting when one cannot
 * be opened.
 */
#include "support/browser_application.h"

#include <QApplication>
#include <QFile>
#include <cstdlib>

#include "gui/browser/browser_engine_output.h"
#include "gui/flash_player/flash_player_scheme.h"

namespace vintra::bench {

void EnsureBrowserApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  // Must precede the QApplication below, which picks its platform plugin from the environment
  // while being constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QuietBrowserEngineOutput();
  FlashPlayerScheme::Register();
  // Static because QApplication keeps referring to argc and argv after this function returns.
  static int argc = 1;
  static char name[] = "vintra-bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

QByteArray ReadFileOrAbort(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) std::abort();
  return file.readAll();
}

}  // namespace vintra::bench
