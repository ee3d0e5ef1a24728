/*
 * Each input stores its own value and calls Decide, which works out the answer afresh and reports
 * it only when it flips.
 */
#include "launcher/ready_player_plan.h"

#include <utility>

namespace vintra {

ReadyPlayerPlan::ReadyPlayerPlan(std::function<void(bool wanted)> apply)
    : apply_(std::move(apply)) {}

void ReadyPlayerPlan::LauncherShown(bool shown) {
  launcherShown_ = shown;
  Decide();
}

void ReadyPlayerPlan::PageShown(TMainState page) {
  page_ = page;
  Decide();
}

void ReadyPlayerPlan::CloneRunGoing(bool going) {
  cloneRunGoing_ = going;
  Decide();
}

void ReadyPlayerPlan::Decide() {
  const bool wanted = cloneRunGoing_ || (launcherShown_ && page_ == TMainState::ServerSelect);
  if (wanted == wanted_) return;
  // Stored before the callback runs, so Wanted() already gives the new answer inside it.
  wanted_ = wanted;
  apply_(wanted);
}

}  // namespace vintra
