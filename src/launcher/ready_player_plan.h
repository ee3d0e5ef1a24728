#pragma once

#include <functional>

#include "launcher/main_state.h"

namespace vintra {

// Whether a Flash player page should be kept ready for the next game window. Preparing one costs a
// player page and its compiled player code, so it is wanted only where a game window is about to
// open: while the launcher shows the server selector, one click from `join`, and while a clone run
// goes on, whose next game (the next account's, or a retry) follows each game. Anywhere else the
// ready page is given back, and a player who never reaches the server selector never has one.
// UI thread only.
class ReadyPlayerPlan {
 public:
  // `apply` hears every change of the answer, and only its changes; it starts as "not wanted".
  explicit ReadyPlayerPlan(std::function<void(bool wanted)> apply);

  void LauncherShown(bool shown);
  void PageShown(TMainState page);
  void CloneRunGoing(bool going);

  bool Wanted() const { return wanted_; }

 private:
  void Decide();

  std::function<void(bool)> apply_;
  bool launcherShown_ = false;
  TMainState page_ = TMainState::Main;
  bool cloneRunGoing_ = false;
  bool wanted_ = false;
};

}  // namespace vintra
