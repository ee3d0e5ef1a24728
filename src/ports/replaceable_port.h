#pragma once

#include <memory>
#include <mutex>

namespace vintra {

// The one implementation of a port that the process uses: the default until another is installed
// (the window layer installs its Qt ones, tests install fakes). The lock makes a swap safe against
// a concurrent lookup; it cannot protect a reference that a caller still holds, so implementations
// are swapped only while no other thread uses the port.
template <typename Port, typename Default>
class ReplaceablePort {
 public:
  Port& get() const {
    const std::lock_guard guard(lock_);
    return *current_;
  }

  // Installs the replacement and returns the previous implementation; null installs the default.
  std::unique_ptr<Port> install(std::unique_ptr<Port> replacement) {
    if (replacement == nullptr) replacement = std::make_unique<Default>();
    const std::lock_guard guard(lock_);
    current_.swap(replacement);
    return replacement;
  }

 private:
  mutable std::mutex lock_;
  std::unique_ptr<Port> current_ = std::make_unique<Default>();
};

}  // namespace vintra
