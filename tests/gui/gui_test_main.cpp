#include <gtest/gtest.h>

#include <QThreadPool>

#include "gui/browser/browser_engine_output.h"
#include "gui/desktop/guarded_application.h"
#include "gui/flash_player/flash_player_scheme.h"
#include "storage/log_file.h"

// Window tests run offscreen with a real QApplication. Chromium refuses to start as root inside
// its sandbox, and tests run as root on the build machines, so the sandbox is off here. The
// application is the program's own kind, so exceptions reach the master form's handler as they do
// in the program, and the browser engine's output is kept as quiet as the program keeps it.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  vintra::QuietBrowserEngineOutput();
  vintra::FlashPlayerScheme::Register();
  vintra::GuardedApplication app(argc, argv);
  vintra::InstallLogFile();
  const int result = RUN_ALL_TESTS();
  QThreadPool::globalInstance()->waitForDone();
  return result;
}
