/*
 * Feeds page, visibility and clone-run events to a ReadyPlayerPlan and checks its present answer
 * and the changes it tells through its callback. A player is wanted while the launcher shows the
 * server selector or while a clone run is going, and the callback hears of it when that answer
 * flips.
 */
#include "launcher/ready_player_plan.h"

#include <gtest/gtest.h>

#include <vector>

namespace vintra {
namespace {

struct PlanRecord {
  std::vector<bool> changes;
  // The callback holds this, so a record must stay where it was built: a copy's plan would still
  // write to the first record's list. The list is declared before the plan, so it exists for as
  // long as the plan can call back.
  ReadyPlayerPlan plan{[this](bool wanted) { changes.push_back(wanted); }};
};

TEST(ReadyPlayerPlanTest, TheServerSelectorInViewWantsAReadyPlayer) {
  const struct {
    bool shown;
    TMainState page;
    bool wanted;
  } cases[] = {
      {true, TMainState::ServerSelect, true}, {false, TMainState::ServerSelect, false},
      {true, TMainState::Main, false},        {true, TMainState::LoginZing, false},
      {true, TMainState::LoginClone, false},
  };
  for (const auto& c : cases) {
    PlanRecord record;
    record.plan.PageShown(c.page);
    record.plan.LauncherShown(c.shown);
    EXPECT_EQ(record.plan.Wanted(), c.wanted) << static_cast<int>(c.page) << " shown " << c.shown;
  }
}

TEST(ReadyPlayerPlanTest, ACloneRunWantsOneWhereverTheLauncherIs) {
  PlanRecord record;
  record.plan.LauncherShown(true);
  record.plan.PageShown(TMainState::LoginClone);
  record.plan.CloneRunGoing(true);
  // Hidden and on another page, the launcher gives no reason of its own, so the run alone keeps
  // the answer true.
  record.plan.LauncherShown(false);
  EXPECT_TRUE(record.plan.Wanted());
  record.plan.CloneRunGoing(false);
  EXPECT_EQ(record.changes, (std::vector<bool>{true, false}));
}

// A join hides the launcher on the server selector: the ready page is given back, and taken up
// again when the player comes back to the list.
TEST(ReadyPlayerPlanTest, OnlyChangesAreToldFromNotWanted) {
  PlanRecord record;
  record.plan.LauncherShown(true);
  record.plan.PageShown(TMainState::Main);
  record.plan.PageShown(TMainState::ServerSelect);
  record.plan.PageShown(TMainState::ServerSelect);
  record.plan.LauncherShown(false);
  record.plan.LauncherShown(true);
  record.plan.PageShown(TMainState::Main);
  // True on reaching the selector, false on hiding, true on showing, false on leaving. The first
  // two calls and the repeated page add nothing.
  EXPECT_EQ(record.changes, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
}  // namespace vintra
