/*
 * Pins the number that stands for a date and time: milliseconds since midnight of 30 December
 * 1899, taken from the clock reading alone. The table gives fixed readings with their numbers, and
 * the two tests after it cover the time zone and the running clock.
 */
#include "launcher/page_time.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

struct PageTimeCase {
  QDate date;
  QTime time;
  qint64 expected;
};

class PageTimeTest : public testing::TestWithParam<PageTimeCase> {};

TEST_P(PageTimeTest, CountsMillisecondsOfLocalWallClockFrom1899_12_30) {
  const PageTimeCase& c = GetParam();
  EXPECT_EQ(PageTimeValue(QDateTime(c.date, c.time)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, PageTimeTest,
    testing::Values(PageTimeCase{{1899, 12, 30}, {0, 0}, 0},
                    PageTimeCase{{1899, 12, 31}, {0, 0, 0, 1}, 86'400'001},
                    // 1 January 2000 is day 36526 of that count.
                    PageTimeCase{{2000, 1, 1}, {12, 0}, 36526LL * 86'400'000 + 43'200'000},
                    PageTimeCase{
                        {2022, 11, 8}, {23, 59, 59, 999}, 44873LL * 86'400'000 + 86'399'999}));

TEST(PageTimeTest, IgnoresTheTimeZoneOfTheWallClock) {
  const QDate date(2024, 3, 31);
  // Both values read 02:30 but are instants seven hours apart, so a conversion by way of UTC would
  // make them differ by 25,200,000.
  const QTime time(2, 30);
  EXPECT_EQ(PageTimeValue(QDateTime(date, time, Qt::UTC)),
            PageTimeValue(QDateTime(date, time, Qt::OffsetFromUTC, 7 * 3600)));
}

TEST(PageTimeTest, CurrentValueFollowsTheLocalClock) {
  // Reading the clock before and after brackets the value, so no exact match is needed. It holds
  // as long as the local clock is not set back in between.
  const qint64 before = PageTimeValue(QDateTime::currentDateTime());
  const qint64 current = CurrentPageTimeValue();
  const qint64 after = PageTimeValue(QDateTime::currentDateTime());
  EXPECT_LE(before, current);
  EXPECT_LE(current, after);
}

}  // namespace
}  // namespace vintra
