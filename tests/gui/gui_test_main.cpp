#include <gtest/gtest.h>

#include <QApplication>
#include <QThreadPool>

// Window tests run offscreen with a real QApplication. Chromium refuses to start as root inside
// its sandbox, and tests run as root on the build machines, so the sandbox is off here.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  const int result = RUN_ALL_TESTS();
  QThreadPool::globalInstance()->waitForDone();
  return result;
}
