#include "service/shutdown_signals.h"

#include <pthread.h>
#include <signal.h>

namespace vintra::service {

namespace {

sigset_t ShutdownSet() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

}  // namespace

ShutdownSignals::ShutdownSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
  const sigset_t signals = ShutdownSet();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  watcher_ = std::thread([this, signals] {
    int received = 0;
    sigwait(&signals, &received);
    if (!closing_) onSignal_();
  });
}

ShutdownSignals::~ShutdownSignals() {
  closing_ = true;
  // Wakes the watcher if no signal came; a signal already taken makes this one stay pending,
  // blocked, which is harmless at the end of the program.
  pthread_kill(watcher_.native_handle(), SIGTERM);
  watcher_.join();
}

}  // namespace vintra::service
