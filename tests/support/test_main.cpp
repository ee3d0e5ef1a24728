#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThreadPool>

#include "storage/log_file.h"

// Tests run with a Qt application object so that code which hands work to the UI thread
// (the main thread here) behaves as it does in the program, and log entries reach the log file.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  vintra::InstallLogFile();
  const int result = RUN_ALL_TESTS();
  // Join the pool's threads before the application goes away, as the program does on exit.
  QThreadPool::globalInstance()->waitForDone();
  return result;
}
