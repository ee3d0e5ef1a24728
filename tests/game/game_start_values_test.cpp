/*
 * Checks the texts a game window starts with: a caption that hides most of the user name, the
 * variables handed to the movie, and the address of the server's configuration. The time is passed
 * in as a value, so the rand field can be predicted. The name and key go in unescaped, but the
 * server id is percent-encoded because it becomes part of a host name.
 */
#include "game/game_start_values.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

TEST(GameCaptionTest, ShowsTwoLettersStarsAndUpToFourLastLetters) {
  // In these cases the tail is half the name's length, at most four letters: 3 letters show 1, 5
  // show 2, and both 8 and 20 show 4.
  const struct {
    const char* username;
    const char* caption;
  } cases[] = {
      {"", "Vintra: ***"},
      {"a", "Vintra: a***"},
      {"abc", "Vintra: ab***c"},
      {"player01", "Vintra: pl***er01"},
      {"abcdefghijklmnopqrst", "Vintra: ab***qrst"},
      {"Người", "Vintra: Ng***ời"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(GameCaption(QString::fromUtf8(test.username)), QString::fromUtf8(test.caption))
        << test.username;
  }
}

TEST(GameFlashVarsTest, EveryFieldInOrderWithValuesAsTheyAre) {
  // The key holds an equals sign of its own, which must come through unchanged. The 12 ends up in
  // the configuration address and the 1 in autoClone.
  const GameStartValues values{QStringLiteral("Người chơi"), QStringLiteral("k=1"),
                               QStringLiteral("12"), 1,
                               QDateTime(QDate(2026, 12, 13), QTime(10, 30, 0, 250))};
  EXPECT_EQ(GameFlashVars(values),
            QStringLiteral("user=Người chơi&key=k=1&isGuest=False&ua=&fbapp=false&v=10950"
                           "&rand=%1&config=https://s12.gn.zing.vn/config.xml&desktopType=1"
                           "&autoClone=1")
                .arg(MillisecondsSince1899(values.now)));
}

TEST(GameFlashVarsTest, AnEmptyNameAndTheLaunchersWindow) {
  const QString flashVars = GameFlashVars({QString(), QString(), QStringLiteral("3"), 0, QDateTime::currentDateTime()});
  EXPECT_TRUE(flashVars.startsWith(QStringLiteral("user=&key=&"))) << flashVars.toStdString();
  EXPECT_TRUE(flashVars.endsWith(QStringLiteral("&autoClone=0"))) << flashVars.toStdString();
}

TEST(GameFlashVarsTest, RandCountsMillisecondsFromTheLastDayOf1899) {
  // Day 0 is 30 December 1899, so 1 January 1900 is day 2, and one second and 5 milliseconds add
  // 1005.
  EXPECT_EQ(MillisecondsSince1899(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0);
  EXPECT_EQ(MillisecondsSince1899(QDateTime(QDate(1900, 1, 1), QTime(0, 0, 1, 5))),
            2 * 86400000LL + 1005);
  // 2026-12-13 is day 46369 of that count.
  EXPECT_EQ(MillisecondsSince1899(QDateTime(QDate(2026, 12, 13), QTime(12, 0))),
            46369LL * 86400000 + 12 * 3600000);
}

// Left as it is, the ampersand would start a new variable and the slash would end the host name.
TEST(GameFlashVarsTest, AServerIdCannotRewriteTheConfigAddress) {
  EXPECT_EQ(GameConfigAddress(QStringLiteral("1&autoClone=1/x")),
            QStringLiteral("https://s1%26autoClone%3D1%2Fx.gn.zing.vn/config.xml"));
}

}  // namespace
}  // namespace vintra
