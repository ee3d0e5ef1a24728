#include "launcher/launcher_size.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

TEST(LauncherSizeTest, TooLargeRequestsBecome950By560) {
  const struct {
    QSize requested;
    QSize allowed;
  } cases[] = {
      {{1200, 500}, {950, 560}}, {{900, 601}, {950, 560}},   {{1001, 601}, {950, 560}},
      {{900, 500}, {900, 500}},  {{1000, 600}, {1000, 600}}, {{10, 10}, {10, 10}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AllowedLauncherSize(c.requested), c.allowed)
        << c.requested.width() << "x" << c.requested.height();
  }
}

TEST(LauncherSizeTest, TheClientAreaItselfIsAllowed) {
  EXPECT_EQ(AllowedLauncherSize(kLauncherClientSize), QSize(1000, 600));
}

}  // namespace
}  // namespace vintra
