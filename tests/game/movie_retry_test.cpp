/*
 * Feeds one MovieRetry a fixed timeline of failures and checks the wait, log flag and count it
 * returns for each.
 */
#include "game/movie_retry.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

using namespace std::chrono_literals;

TEST(MovieRetryTest, TheDelayDoublesUpToAMinuteAndTheLogHearsOfItOnceAMinute) {
  // Failures at these seconds after the first; each with what it is told.
  const struct {
    int at;
    MovieRetry::Next next;
  } failures[] = {
      {0, {250ms, true, 1}},     {0, {500ms, false, 1}},   {1, {1000ms, false, 2}},
      {2, {2000ms, false, 3}},   {4, {4000ms, false, 4}},  {8, {8000ms, false, 5}},
      {16, {16000ms, false, 6}}, {32, {32000ms, false, 7}}, {64, {60000ms, true, 8}},
      {124, {60000ms, true, 1}}, {183, {60000ms, false, 1}}, {184, {60000ms, true, 2}},
  };
  // One object takes the whole table, as each answer depends on earlier failures: the log at 64 s
  // counts the 8 since 0 s, while 183 s is 59 s after the last log and stays quiet.
  MovieRetry retry;
  const MovieRetry::Clock::time_point start{};
  for (const auto& failure : failures) {
    EXPECT_EQ(retry.Failed(start + std::chrono::seconds(failure.at)), failure.next) << failure.at;
  }
}

}  // namespace
}  // namespace vintra
