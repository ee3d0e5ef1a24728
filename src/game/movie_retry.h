#pragma once

#include <chrono>
#include <optional>

namespace vintra {

// How an unattended game window tries again to read a game movie it could not read (missing,
// unreadable, not decipherable): after a delay that doubles from a quarter of a second up to one
// minute, so that a lasting fault neither burns a core nor fills the log, and with one log line a
// minute at most.
class MovieRetry {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kFirstDelay{250};
  static constexpr std::chrono::milliseconds kLongestDelay{60'000};
  static constexpr std::chrono::milliseconds kLogEvery{60'000};

  // What to do after a failed read.
  struct Next {
    std::chrono::milliseconds delay;  // before the next attempt
    bool log = false;                 // whether this failure gets a log line
    int failures = 0;                 // failures since the last log line, this one included
    bool operator==(const Next&) const = default;
  };

  // A read failed at `now`.
  Next Failed(Clock::time_point now);

 private:
  std::chrono::milliseconds delay_ = kFirstDelay;
  std::optional<Clock::time_point> loggedAt_;
  int unlogged_ = 0;
};

}  // namespace vintra
