#pragma once

#include <memory>

#include "base/locked_value.h"

namespace vintra {

// The one implementation of a port that the process uses: the default until another is installed
// (the window layer installs its Qt ones, tests install fakes). The lock makes a swap safe against
// a concurrent lookup; it cannot protect a reference that a caller still holds, so implementations
// are swapped only while no other thread uses the port.
template <typename Port, typename Default>
class ReplaceablePort {
 public:
  Port& get() const {
    return *current_.With([](const std::unique_ptr<Port>& port) { return port.get(); });
  }

  // Installs the replacement and returns the previous implementation; null installs the default.
  std::unique_ptr<Port> install(std::unique_ptr<Port> replacement) {
    if (replacement == nullptr) replacement = std::make_unique<Default>();
    current_.With([&replacement](std::unique_ptr<Port>& port) { port.swap(replacement); });
    return replacement;
  }

 private:
  LockedValue<std::unique_ptr<Port>> current_{std::make_unique<Default>()};
};

}  // namespace vintra
