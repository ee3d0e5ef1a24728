/*
 * Wraps Qt's event delivery in a catch-all, so that an exception from an event goes to the
 * installed handler; with none installed it propagates.
 */
#include "gui/guarded_application.h"

namespace vintra {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void GuardedApplication::setErrorHandler(ErrorHandler handler) {
  errorHandler_ = std::move(handler);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    if (!errorHandler_) throw;
    errorHandler_(receiver, std::current_exception());
    return false;
  }
}

}  // namespace vintra
