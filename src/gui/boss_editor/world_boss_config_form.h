#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "boss/world_boss_config_extension.h"

class QWebEngineProfile;
class QWebEngineView;

namespace vintra {

class LauncherView;
class LauncherWebPage;
class ScriptBridge;

// The boss configuration editor: a fixed 685 x 594 window whose browser shows the service's boss
// configuration pages (the list first; the list page opens the edit page). After each load of a
// service page with status 200 it runs the page script of the settings and "run();"; the pages
// reach `bossApp` through a script bridge of the editor's own. No context menu; pop-ups open as in
// the launcher. A page it cannot reach gives way to the launcher's own page with "Thử lại", which
// the next opening also retries. Closing only hides it. UI thread only.
class TWorldBossConfig : public QDialog {
  Q_OBJECT

 public:
  // Centres the window on the first monitor and loads the list page. `profile` must outlive it.
  TWorldBossConfig(QWebEngineProfile* profile, QWidget* owner);
  ~TWorldBossConfig() override;

  // Runs "load(...);" with every configuration.
  void LoadAllBossConfig();
  // Runs the script in the page's main frame.
  void RunScript(const QString& script);

  QWebEngineView* Browser() const { return browser_; }
  // Whether it shows its own page for a service it could not reach (LauncherView).
  LauncherView* View() const { return view_; }
  void RetryIfUnreachable();

  // Closing: edits the page has not saved are lost only once the player agrees.
  void reject() override;
  // What the player is asked then.
  static QString DiscardEditsQuestion();

 private:
  void runLoadedScripts();

  QWebEngineView* browser_;
  LauncherWebPage* page_;
  LauncherView* view_ = nullptr;
  bool askingToClose_ = false;
  TWorldBossConfigExtension bossApp_;
  // Last, so it goes first: no call reaches the extension once it is gone.
  std::unique_ptr<ScriptBridge> bridge_;
};

// The process's editor; null before the first opening, or once its owner has been deleted.
TWorldBossConfig* WorldBossConfig();

// The process's editor, made first with `owner` as its owner when there is none.
TWorldBossConfig& EnsureWorldBossConfig(QWidget* owner);

// Shows the editor modally and returns when it is closed. When there is none yet it is made first,
// with `owner` as its owner; later openings show it as it was left.
void OpenWorldBossConfig(QWidget* owner);

// Gives the editor the browser profile it is made on (the launcher's), and lets the boss
// configuration operations reach the editor and, through `refreshGame`, the current game window
// (TRemoteResourceManager::SetBossConfigConsumers). Call on the UI thread before the first load.
void InstallBossConfigConsumers(QWebEngineProfile* profile, std::function<void()> refreshGame);

}  // namespace vintra
