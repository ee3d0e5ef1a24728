#pragma once

#include <QMainWindow>
#include <QPointer>
#include <atomic>
#include <map>
#include <memory>

#include "automation/auto_clone_extension.h"
#include "automation/auto_play_windows.h"
#include "boss/world_boss_config_extension.h"
#include "launcher/game_server_extension.h"
#include "launcher/launcher_pages.h"
#include "launcher/login_zing_extension.h"
#include "launcher/main_extension.h"
#include "launcher/page_requests.h"
#include "launcher/ready_player_plan.h"
#include "launcher/state_scripts_gate.h"

class QWebEngineProfile;
class QWebEngineView;

namespace vintra {

class LauncherWebPage;
class TGameClient;
class ScriptBridge;
class ChildWindowOwner;

// The launcher: a fixed window whose client area is a browser showing the service's pages. It
// keeps the page state, loads the page of each step of the player's path, runs the state's
// scripts in every page of the service that loads with status 200, and carries a short menu. The
// service's pages, and only they, reach `mainApp`, `loginZingApp`, `autoCloneApp` and `serverApp`
// through the script bridge. Unattended play opens its game windows through it.
// Closing it only hides it; its owner counts its shows and closings.
class TToolMain : public QMainWindow, public LauncherPages, public AutoPlayWindows {
  Q_OBJECT

 public:
  // Centres the window on the first monitor and loads the dashboard, out of sight until Open().
  // The window is a child of `owner`, which outlives it; `profile` must outlive it too.
  TToolMain(QWebEngineProfile* profile, ChildWindowOwner& owner);
  ~TToolMain() override;

  // Shows the launcher once the start-up exchange has brought the session: only then do the
  // pages' state scripts run, those of a page that loaded meanwhile first.
  void Open();

  TMainState State() const override { return state_.load(); }
  std::uint64_t PageNumber() const override { return pageNumber_.load(); }
  void LoadDashboard() override;
  void LoadGunnyLoginForm(const QString& err, const QString& username,
                          const QString& save) override;
  void LoadLoginCloneForm() override;
  void LoadServerSelector() override;
  void EnterGameFromLocal(const QString& username) override;
  // Opens a game window as the current one and closes (hides) the launcher.
  void OpenGameClient() override;
  void LoadCloudPage();

  void ShowLauncher() override;
  void CloseLauncher() override;
  QString LauncherCaption() const override;
  void RunLauncherScript(const QString& script) override;
  AutoGameNumber OpenAutoGame(AutoResultHandlers results,
                              const std::optional<QString>& captionPrefix) override;
  // The closed window is deleted, so that a long run does not keep every game window it played.
  void CloseAutoGame(AutoGameNumber game, std::function<void()> closed) override;
  void CloneRunGoing(bool going) override;

  QWebEngineView* MainBrowser() const { return browser_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Closes the window as its own step (a game opening), which asks nothing.
  void closeItself();
  void buildMenu();
  void loadPage(const PageRequest& request);
  void runStateScripts();
  void attachScriptBridge();
  // A new game window, the current one from now on; leaving its game shows the server selector.
  TGameClient* createGameClient();

  ChildWindowOwner& owner_;
  QWebEngineView* browser_;
  LauncherWebPage* page_;
  std::atomic<TMainState> state_{TMainState::Main};
  std::atomic<std::uint64_t> pageNumber_{0};
  // When a game window is about to open, the Flash players keep a player ready for it.
  ReadyPlayerPlan readyPlayer_;
  StateScriptsGate stateScripts_;
  TMainExtension mainApp_{*this};
  TLoginZingExtension loginZingApp_{*this};
  TGameServerExtension serverApp_{*this};
  TAutoCloneExtension autoCloneApp_{*this};
  bool closingItself_ = false;
  TWorldBossConfigExtension bossApp_;
  // Last, so it goes first: no call reaches the extensions once it is gone.
  std::unique_ptr<ScriptBridge> bridge_;
  // The game windows unattended play opened and has not closed yet, by number.
  std::map<AutoGameNumber, QPointer<TGameClient>> autoGames_;
  AutoGameNumber autoGamesOpened_ = 0;
};

}  // namespace vintra
