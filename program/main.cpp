#include <unistd.h>

#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QWebEngineProfile>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/master_form.h"
#include "app/program_help.h"
#include "app/quiet_terminal.h"
#include "base/command_line.h"
#include "base/error.h"
#include "base/messages.h"
#include "base/owner_only_file.h"
#include "base/settings.h"
#include "game/tool_module_calls.h"
#include "gui/browser/browser_engine_output.h"
#include "gui/browser/browser_profile.h"
#include "gui/desktop/desktop_shell.h"
#include "gui/desktop/guarded_application.h"
#include "gui/desktop/keep_awake.h"
#include "gui/desktop/multi_input_box.h"
#include "gui/desktop/qt_message_boxes.h"
#include "gui/flash_player/flash_player_scheme.h"
#include "gui/flash_player/ruffle_players.h"
#include "ports/number_input.h"
#include "ports/os_services.h"
#include "storage/log_file.h"

namespace {

// Chromium refuses to start inside its sandbox when the process runs as root.
void AllowBrowserAsRoot() {
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// Vintra's data folder and its screenshot folder in Documents.
void CreateVintraFolders() {
  vintra::MakeOwnerOnlyFolder(vintra::osServices().dataFolder());
  QDir().mkpath(QDir(vintra::osServices().documentsFolder()).filePath(QStringLiteral("Vintra")));
}

// The Flash player code is looked up once, before any window: without it no game can be played,
// so Vintra does not start. False (after saying why) when it is missing or unreadable.
bool InstallFlashPlayers() {
  using namespace vintra;
  try {
    auto players = std::make_unique<RufflePlayers>(ToolModuleHostFunctions());
    players->SetPlayerCode(PlayerCodeFolder());
    installFlashPlayers(std::move(players));
    return true;
  } catch (const Error& error) {
    std::fprintf(stderr, "vintra: %s\n", error.what());
    QMessageBox::critical(nullptr, QApplication::applicationName(),
                          MsgFlashPlayerMissing + QStringLiteral("\r\n\r\n") + error.message());
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vintra;
  // Asked from a terminal, perhaps without a display: answered before any window system is used.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  if (const std::optional<QString> information = ProgramInformationAskedFor(arguments)) {
    std::fputs(information->toLocal8Bit().constData(), stdout);
    return 0;
  }
  LeaveOutKnownHarmlessMessages();
  AllowBrowserAsRoot();
  QuietBrowserEngineOutput();
  FlashPlayerScheme::Register();
  GuardedApplication application(argc, argv);
  // The application title. Only the name is set: an explicit display name would be appended to
  // every window caption ("Vintra 2022 — Vintra").
  QApplication::setApplicationName(QStringLiteral("Vintra"));
  // The installed menu entry and icon carry this name: desktops match the windows to them.
  QGuiApplication::setDesktopFileName(QStringLiteral("vn.vintra.Vintra"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vn.vintra.Vintra")));
  SetRawCommandLine(QApplication::arguments());
  try {
    Settings::instance();
  } catch (const Error& error) {
    std::fprintf(stderr, "vintra: %s\n", error.what());
    return 1;
  }
  InstallLogFile();
  if (!InstallFlashPlayers()) return 1;

  const KeepAwake keepAwake;
  CreateVintraFolders();
  installShell(std::make_unique<DesktopShell>());
  // The profile outlives the windows whose pages use it.
  const std::unique_ptr<QWebEngineProfile> profile(CreateBrowserProfile(nullptr));

  int exitCode = 0;
  {
    TMasterForm master(profile.get());
    installMessageBoxes(std::make_unique<QtMessageBoxes>(
        [&master](BoxOwner owner) { return master.InformationOwnerWindow(owner); }));
    installNumberInput(std::make_unique<TMultiInputBox>());
    master.show();
    exitCode = QApplication::exec();
    installNumberInput(nullptr);
    installMessageBoxes(nullptr);
  }
  installFlashPlayers(nullptr);
  return exitCode;
}
