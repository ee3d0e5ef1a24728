#include "gui/desktop/guarded_application.h"

namespace vintra {

// Qt would quit when its last primary window closes: a message box without a parent, closed while
// the launcher (a child of the hidden master form) shows, would end the process. The master form's
// count of open windows is the one rule that ends it.
GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setQuitOnLastWindowClosed(false);
}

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
