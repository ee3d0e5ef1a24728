/*
 * Checks the top left corner that centres a window on a monitor, including windows larger than the
 * monitor.
 */
#include "base/centred_position.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

TEST(CentredPositionTest, HalvesRoundTowardZero) {
  // Half of 1366 - 1001 is 182.5 and gives 182; half of 1000 - 1003 is -1.5 and gives -1.
  const struct {
    QSize monitor;
    QSize window;
    QPoint position;
  } cases[] = {
      {{1920, 1080}, {600, 300}, {660, 390}},
      {{1366, 768}, {1001, 601}, {182, 83}},
      {{800, 600}, {1000, 601}, {-100, 0}},  // -0.5 rounds to 0, not -1
      {{1000, 600}, {1003, 605}, {-1, -2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CentredPosition(c.monitor, c.window), c.position);
  }
}

}  // namespace
}  // namespace vintra
