#pragma once

#include <mutex>
#include <utility>

namespace vintra {

// A value that several threads read and write, behind its own small lock. Readers get a copy, so
// nothing they hold changes under them; a step that must read and change the value as one piece
// runs under the lock. The one way to hold such a process value.
template <typename T>
class LockedValue {
 public:
  LockedValue() = default;
  explicit LockedValue(T value) : value_(std::move(value)) {}
  LockedValue(const LockedValue&) = delete;
  LockedValue& operator=(const LockedValue&) = delete;

  // A copy of the value as it is now.
  T Get() const {
    const std::lock_guard guard(mutex_);
    return value_;
  }

  // Replaces the value.
  void Set(T value) {
    const std::lock_guard guard(mutex_);
    value_ = std::move(value);
  }

  // Runs the step on the value under the lock and returns what the step returns. The step must
  // not keep a reference to the value beyond the call, nor use this LockedValue again.
  template <typename Step>
  decltype(auto) With(Step&& step) {
    const std::lock_guard guard(mutex_);
    return std::forward<Step>(step)(value_);
  }
  template <typename Step>
  decltype(auto) With(Step&& step) const {
    const std::lock_guard guard(mutex_);
    return std::forward<Step>(step)(std::as_const(value_));
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};

}  // namespace vintra
