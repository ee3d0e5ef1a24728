/*
 * Waits by pumping the calling thread's Qt events between condition checks.
 */
#include "support/ui_events.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace vintra {

bool ProcessEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const QDeadlineTimer deadline(limit);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // Asks again, since the last pass may meet the condition just as time expires.
  return done();
}

}  // namespace vintra
