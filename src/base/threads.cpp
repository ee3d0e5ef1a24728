#include "base/threads.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include "base/thread_handoff.h"

namespace vintra {

// Without an application object there is no event loop to queue on, so the step runs at once on
// the calling thread (command-line tools that use core code without Qt's loop).
void runOnUi(std::function<void()> step) {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr || QThread::currentThread() == application->thread()) {
    step();
    return;
  }
  QMetaObject::invokeMethod(application, HandOff(std::move(step)), Qt::QueuedConnection);
}

// The timer is made on the UI thread, so it fires there whichever thread asked for it; a precise
// timer, since a coarse one may fire a little early. Without an application object there is no
// loop to wait in, and the step runs at once like runOnUi's.
void runOnUiAfter(std::chrono::milliseconds delay, std::function<void()> step) {
  runOnUi([delay, step = HandOff(std::move(step))]() mutable {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
      step();
      return;
    }
    QTimer::singleShot(delay, Qt::PreciseTimer, application, std::move(step));
  });
}

// Tasks catch and report their own errors. One that lets an exception escape ends the process
// through std::terminate, which prints the exception's message: never a silent exit.
void runInPool(std::function<void()> task) {
  QThreadPool::globalInstance()->start(HandOff(std::move(task)));
}

}  // namespace vintra
