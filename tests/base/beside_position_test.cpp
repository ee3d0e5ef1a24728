/*
 * Checks where a frame is placed next to an anchor window: on its right, else on its left, else
 * against the screen's right edge, and then moved to stay inside the available area.
 */
#include "base/beside_position.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

// A 1280 x 800 screen whose top 24 pixels a panel takes.
const QRect kAvailable(0, 24, 1280, 776);

TEST(PositionBesideTest, GoesWhereItFitsAndStaysOnTheScreen) {
  // To the left, x is 700 - 480 = 220; against the edge, 1280 - 480 = 800. The available area ends
  // at y = 24 + 776 = 800, so a frame 560 high starts at 240 at the lowest.
  const struct {
    const char* where;
    QRect anchor;
    QSize frame;
    QPoint expected;
  } cases[] = {
      {"right of a window on the left", {0, 100, 600, 400}, {480, 560}, {600, 100}},
      {"left of a window on the right", {700, 100, 580, 400}, {480, 560}, {220, 100}},
      {"against the right edge when neither side is free",
       {100, 100, 1000, 650},
       {480, 560},
       {800, 100}},
      {"moved up to keep its bottom on the screen", {0, 500, 600, 200}, {480, 560}, {600, 240}},
      {"moved down below the panel", {0, 0, 600, 200}, {480, 560}, {600, 24}},
      {"its left edge on the screen when it is wider than the screen",
       {0, 100, 600, 400},
       {1400, 300},
       {0, 100}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(PositionBeside(test.anchor, test.frame, kAvailable), test.expected) << test.where;
  }
}

}  // namespace
}  // namespace vintra
