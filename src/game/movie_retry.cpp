/*
 * Each failure returns the current delay, then doubles it for the next: 250, 500, 1000 ms, up to
 * 60,000.
 */
#include "game/movie_retry.h"

#include <algorithm>

namespace vintra {

MovieRetry::Next MovieRetry::Failed(Clock::time_point now) {
  Next next;
  next.delay = delay_;
  delay_ = std::min(delay_ * 2, kLongestDelay);
  next.failures = ++unlogged_;
  next.log = !loggedAt_ || now - *loggedAt_ >= kLogEvery;
  if (next.log) {
    loggedAt_ = now;
    unlogged_ = 0;
  }
  return next;
}

}  // namespace vintra
