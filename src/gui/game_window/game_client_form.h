#pragma once

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "codec/json_lookup.h"
#include "game/dynamic_menu_items.h"
#include "game/game_menu.h"
#include "game/movie_retry.h"
#include "game/tool_module_host.h"
#include "gui/game_window/flash_sale_target.h"

class QAction;
class QProgressBar;

namespace vintra {

class ChildWindowOwner;
class FlashPlayerControl;
class TResourceManager;

// A game window: it plays the game movie in a Flash player control with the start-up variables
// the publisher's page would give it, answers the tool module's events, and carries the game's
// menu. Closing asks first (unless ForceClose), stops the game and only hides the window; a new
// game always gets a new window. UI thread only.
class TGameClient : public QMainWindow, public ToolModuleHost, public FlashSaleTarget {
  Q_OBJECT

 public:
  using TAutoStatusEvent = std::function<void(std::int32_t code)>;

  // Creates the window in its start-up order: placement, player, FlashVars from the login values,
  // the movie load (or the wait for the resource update), caption, show, quality. `owner` counts
  // the window and outlives it; `backToServerSelector` shows the launcher's server selector.
  TGameClient(ChildWindowOwner& owner, TResourceManager& resources,
              std::function<void()> backToServerSelector);
  ~TGameClient() override;

  // Reads and deciphers the game movie on the pool, then plays it.
  void InitGameFromLocal();
  // Plays the plain development movie (the setting game.developmentMovie).
  void InitGameFromRemote();
  void ChangeGameQuality(std::int32_t quality) override;
  void StopGame();
  // The window keeps a fixed size, so the 1000 x 600 game is always shown whole: no maximising, no
  // resizing by hand. MiniSize shrinks the client area to 390 x 180 (the player keeps its size);
  // RestoreSize gives the full size back.
  void MiniSize() override;
  void RestoreSize() override;
  void InitZingCookie() override;
  void GetGameKey(const QString& serverId) override;
  // Sends one event to the tool module; without a player, nothing.
  void SendPacket(const QString& eventName, Json eventData) override;

  bool ForceClose = false;
  TAutoStatusEvent OnAutoSuccess;
  TAutoStatusEvent OnAutoFailed;
  // An unattended game could not read its movie (called once; the window keeps trying).
  std::function<void()> OnMovieFailed;

  // Whether the window is asking its player something in a modal box (its close question, a
  // number, a confirmation). Its question returns into it, so meanwhile nobody may close or
  // delete it; `questionsAnswered` tells when the last one is answered.
  bool IsAsking() const { return questionsOpen_ > 0; }

  // The player control, null before creation and after StopGame.
  FlashPlayerControl* GameClientPlayer() const { return player_.get(); }

  // Sends the speed and marks its preset, or "Tốc độ tùy chỉnh" for one that is not a preset.
  void cheatSpeedApply(double value) override;
  double CurrentSpeed() const override { return menu_.Speed(); }
  void UnlockBag(const QString& pwd);
  // Sends the account's world-boss settings and the boss configurations.
  void LoadBossConfig();
  void UpdateBossConfig();

  // The tool module's other events.
  void OnModuleLoaded(const QString& name) override;
  void OpenWorldBossSetup() override;
  void SaveWorldBossConfig(const Json& settings) override;
  void SetSaleItems(const Json& items) override;
  void AutoCloneResult(std::int32_t code) override;
  void AddDynamicMenuItem(const Json& item) override;
  void UpdateDynamicMenuItem(const Json& item) override;
  void ShowNativeMessage(const QString& text) override;

 Q_SIGNALS:
  // The window has closed (it is hidden from now on), whoever closed it.
  void closed();
  // The window's last open question was answered: it is no longer asking.
  void questionsAnswered();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A window system that maximises the window in spite of its fixed size is undone.
  void changeEvent(QEvent* event) override;

 private:
  // Runs one of the window's own modal questions, counted by IsAsking.
  void Ask(const std::function<void()>& question);
  // The game menu and its commands (game_client_menu.cpp).
  void BuildMenu(bool debugMode);
  void OnMenuClick(GameMenuItem item, bool checked);
  // Asks the question of `item`'s click: the answer's step, or nothing when the player cancels.
  GameMenuStep AskNumber(GameMenuItem item, const NumberQuestion& question);
  void CarryOut(const GameMenuStep& step);
  void ShowMarks();
  void EnableMovieCommands();
  void Send(const ToolModuleEvent& event);
  void OnDynamicMenuItemClick(QAction* item, bool checkedByClick);
  void TakeScreenshot();
  void OpenFlashSale();
  void Place();
  void StartLoadingMovie();
  void WaitForResources();
  void LoadMovie(const QByteArray& movie);
  void MovieNotRead(const QString& message);
  void OnFlashCall(const QString& request);
  void ChangeServer();
  void CleanCaches();

  ChildWindowOwner& owner_;
  TResourceManager& resources_;
  std::function<void()> backToServerSelector_;
  std::unique_ptr<FlashPlayerControl> player_;
  QProgressBar* resourceProgress_ = nullptr;
  GameMenu menu_;
  std::map<GameMenuItem, QAction*> menuItems_;
  DynamicMenuItems DynamicMenuItemCongis;
  // Whether the owner still counts this window as open.
  bool counted_ = true;
  int questionsOpen_ = 0;
  // The publisher account the window plays (ZingUsername at creation).
  QString account_;
  // Opened for an unattended game (autoRunning was 1 at creation).
  bool unattended_ = false;
  MovieRetry movieRetry_;
};

// The most recently created game window, null before the first.
TGameClient* CurrentGameClient();
void SetCurrentGameClient(TGameClient* window);

}  // namespace vintra
