#include "gui/browser/user_input_watch.h"

#include <QApplication>
#include <QInputEvent>

namespace vintra {

namespace {

bool IsPress(const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
      return true;
    default:
      return false;
  }
}

}  // namespace

UserInputWatch::UserInputWatch() { qApp->installEventFilter(this); }

UserInputWatch& UserInputWatch::instance() {
  // A child of the application, which removes its filter when it goes.
  static UserInputWatch* const watch = [] {
    auto* made = new UserInputWatch();
    made->setParent(qApp);
    return made;
  }();
  return *watch;
}

bool UserInputWatch::takeRecentInputOn(const QWidget* widget, std::chrono::milliseconds window) {
  const bool recent = widget != nullptr && pressed_ != nullptr &&
                      (pressed_ == widget || widget->isAncestorOf(pressed_)) &&
                      std::chrono::steady_clock::now() - pressedAt_ <= window;
  if (recent) pressed_ = nullptr;
  return recent;
}

// The engine hands the application's filters the input it sends to its own scene items while a
// web view closes. Their classes come from a library built without type information, which the
// undefined-behaviour sanitizer's dynamic type check reads as a broken object; the filter only
// asks such an object whether it is a widget, a plain field read that needs no type information.
__attribute__((no_sanitize("vptr"))) bool UserInputWatch::eventFilter(QObject* watched,
                                                                      QEvent* event) {
  if (!IsPress(*event) || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  const quint64 stamp = static_cast<QInputEvent*>(event)->timestamp();
  // An input the first widget leaves travels on to its parents: the press stays where it landed.
  const bool travelling =
      pressed_ != nullptr && stamp == pressedStamp_ && widget->isAncestorOf(pressed_);
  if (!travelling) {
    pressed_ = widget;
    pressedStamp_ = stamp;
    pressedAt_ = std::chrono::steady_clock::now();
  }
  return false;
}

}  // namespace vintra
