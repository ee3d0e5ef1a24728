#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace vintra::service {

// Turns SIGINT and SIGTERM into a call of `onSignal` on a thread of its own, where it may do
// anything (a signal handler could not safely stop a server). Construct it on the main thread
// before any other thread starts: the signals are blocked in the calling thread, and so in every
// thread it starts afterwards, and only the watcher takes them.
class ShutdownSignals {
 public:
  explicit ShutdownSignals(std::function<void()> onSignal);
  // Stops watching; `onSignal` is not called for the wake-up.
  ~ShutdownSignals();
  ShutdownSignals(const ShutdownSignals&) = delete;
  ShutdownSignals& operator=(const ShutdownSignals&) = delete;

 private:
  std::function<void()> onSignal_;
  std::atomic<bool> closing_ = false;
  std::thread watcher_;
};

}  // namespace vintra::service
