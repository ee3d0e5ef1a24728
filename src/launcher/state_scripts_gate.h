#pragma once

#include <utility>

namespace vintra {

// When the state scripts of a loaded page may run. The launcher is made, hidden, while the
// start-up exchange still runs, so that its first page loads meanwhile; that page's scripts need
// the session the exchange brings, so they wait until the launcher opens. From then on a page's
// scripts run as soon as it loads.
class StateScriptsGate {
 public:
  // A page of the service loaded with status 200: true when its scripts run now.
  bool PageLoaded() {
    waiting_ = !opened_;
    return opened_;
  }

  // The launcher opens: true when a page loaded meanwhile, whose scripts run now.
  bool Opened() {
    opened_ = true;
    return std::exchange(waiting_, false);
  }

 private:
  bool opened_ = false;
  bool waiting_ = false;
};

}  // namespace vintra
