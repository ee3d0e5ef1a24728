#include <unistd.h>

#include <QDir>
#include <QLocale>
#include <QWebEngineProfile>
#include <cstdio>
#include <memory>

#include "app/command_line.h"
#include "app/error.h"
#include "app/master_form.h"
#include "platform/os_services.h"
#include "platform/qt/browser_profile.h"
#include "platform/qt/desktop_shell.h"
#include "platform/qt/guarded_application.h"
#include "platform/qt/keep_awake.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/settings.h"

namespace {

// Chromium refuses to start inside its sandbox when the process runs as root.
void AllowBrowserAsRoot() {
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// Vintra's data folder and its screenshot folder in Documents.
void CreateVintraFolders() {
  QDir().mkpath(vintra::osServices().dataFolder());
  QDir().mkpath(QDir(vintra::osServices().documentsFolder()).filePath(QStringLiteral("Vintra")));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vintra;
  AllowBrowserAsRoot();
  QLocale::setDefault(QLocale(QStringLiteral("vi")));
  GuardedApplication application(argc, argv);
  // The application title. Only the name is set: an explicit display name would be appended to
  // every window caption ("Vintra 2022 — Vintra").
  QApplication::setApplicationName(QStringLiteral("Vintra"));
  SetRawCommandLine(QApplication::arguments());
  try {
    Settings::instance();
  } catch (const Error& error) {
    std::fprintf(stderr, "vintra: %s\n", error.what());
    return 1;
  }

  const KeepAwake keepAwake;
  CreateVintraFolders();
  installShell(std::make_unique<DesktopShell>());
  // The profile outlives the windows whose pages use it.
  const std::unique_ptr<QWebEngineProfile> profile(CreateBrowserProfile(nullptr));

  int exitCode = 0;
  {
    TMasterForm master(profile.get());
    installMessageBoxes(
        std::make_unique<QtMessageBoxes>([&master] { return master.NoticeOwnerWindow(); }));
    master.show();
    exitCode = QApplication::exec();
    installMessageBoxes(nullptr);
  }
  return exitCode;
}
