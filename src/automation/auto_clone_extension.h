#pragma once

#include <QString>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "automation/auto_play_windows.h"
#include "codec/json_lookup.h"
#include "login/game_key.h"

namespace vintra {

// The auto-clone runner, the clone page's script object autoCloneApp: it plays a list of saved
// accounts one after another, each in an automatic game window with its saved cookies and a fresh
// game key, and tells the page every account's result. A failed game is played again while the
// account's failure codes add up to at most 3. One run at a time: a second list while a run is
// in progress is refused with a message to the page. A game window that the player closes before
// its result ends the run.
class TAutoCloneExtension {
 public:
  // How long a result waits after the game reported it, before it is told and the window closes.
  static constexpr std::chrono::milliseconds kResultWait{2000};
  static constexpr std::int32_t kFailureBudget = 3;

  explicit TAutoCloneExtension(AutoPlayWindows& windows,
                               std::chrono::milliseconds resultWait = kResultWait);

  // The page's call, on any thread: `data` is the list as JSON text, an array of objects with the
  // members username and server. Anything else is refused with a message to the page.
  void autoClone(const QString& data);
  // Starts a run over the accounts unless one is in progress. UI thread only, like the rest.
  void run(Json accounts);
  bool isRunning() const { return running_; }

  // What the launcher asks before it closes in the middle of a run, which closing would end.
  static QString QuitDuringRunQuestion();

 private:
  // Plays the account at `current_` or, past the end of the list, ends the run.
  void loadCookie();
  void applyGameKey(const GameKeyOutcome& outcome);
  // Opens the account's next game window and waits for its result.
  void openGame();
  // The game's result, once it has waited resultWait: the window closes and the run goes on.
  void autoSuccess();
  void autoFailed(std::int32_t code);
  // Closes the account's game window, then goes on with the step.
  void closeGameThen(std::function<void(TAutoCloneExtension&)> step);
  // The game window closed before its result: the run ends.
  void stopByPlayer();
  // Gives the account up without a game: the reason, when there is one, then its false result.
  void skipAccount(const QString& reason);
  void tellResult(bool success);
  // Goes on with the next account, which gets the whole failure budget.
  void nextAccount();
  void tell(const QString& script);
  void setRunning(bool running);

  AutoPlayWindows& windows_;
  const std::chrono::milliseconds resultWait_;
  bool running_ = false;
  Json data_ = Json::array();
  std::size_t current_ = 0;
  // The failure codes the current account's games reported so far.
  std::int64_t failCount_ = 0;
  // How many games the current account has been given, from 1.
  int attempt_ = 0;
  QString username_;
  QString server_;
  std::uint64_t gamesOpened_ = 0;
  // The game window whose result the runner waits for; 0 while it waits for none.
  std::uint64_t awaitedGame_ = 0;
  // The account's game window, as the windows number it; the runner closes this one only.
  AutoGameNumber gameWindow_ = 0;
  // Steps queued for later hold it weakly, so they do nothing once the runner is gone.
  std::shared_ptr<TAutoCloneExtension*> self_;
};

}  // namespace vintra
