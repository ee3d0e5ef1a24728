/*
 * Pins the window captions: the server selector shows a masked account name, the launcher's
 * general caption just the program name. The mask is the first two characters, three stars and the
 * last k characters, where k is half the length but at most 4; "abc" therefore ends in one letter
 * and "a" in none.
 */
#include "launcher/window_captions.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

TEST(WindowCaptionsTest, MasksTheAccountNameOnTheServerSelector) {
  const struct {
    QString username;
    QString caption;
  } cases[] = {
      {"abcdefghij", "Vintra: ab***ghij"},  // k stops at 4
      {"abcdefgh", "Vintra: ab***efgh"},
      {"abcdefg", "Vintra: ab***efg"},  // 7 / 2 rounds down to 3
      {"abc", "Vintra: ab***c"},
      {"ab", "Vintra: ab***b"},
      {"a", "Vintra: a***"},
      {"", "Vintra: ***"},
      {QString::fromUtf8("trần"), QString::fromUtf8("Vintra: tr***ần")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ServerSelectorCaption(c.username), c.caption) << c.username.toStdString();
  }
}

TEST(WindowCaptionsTest, OtherPagesShowTheProgramName) { EXPECT_EQ(LauncherCaption(), "Vintra"); }

}  // namespace
}  // namespace vintra
