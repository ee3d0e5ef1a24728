#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace vintra {

// The application object. An exception that escapes an event handler or a step queued to the UI
// thread stops here instead of unwinding through Qt: it goes to the error handler together with
// the object that received the event. Without a handler it goes on as if not caught. Closing the
// last window does not quit it.
class GuardedApplication : public QApplication {
  Q_OBJECT

 public:
  using ErrorHandler = std::function<void(QObject* receiver, std::exception_ptr error)>;

  GuardedApplication(int& argc, char** argv);

  // Replaces the handler; empty removes it. Set on the UI thread.
  void setErrorHandler(ErrorHandler handler);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  ErrorHandler errorHandler_;
};

}  // namespace vintra
