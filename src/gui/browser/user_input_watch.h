#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <chrono>

namespace vintra {

// Remembers the user's last press of a key or a mouse button, and on which widget, so that a page
// can tell a navigation the user asked for from one its scripts started: the engine reports a
// script's navigation as a link click too. Pages' scripts cannot make such input; only the window
// system (and tests, through Qt) can. One watch serves the whole application; it and its callers
// live on the UI thread.
class UserInputWatch final : public QObject {
 public:
  // The application's watch, installed on first use.
  static UserInputWatch& instance();

  // Whether the user pressed on `widget` or on a widget inside it within `window` before now, an
  // input that no earlier call took. A true answer takes the input: one press lets one navigation
  // through, however many a script starts after it.
  bool takeRecentInputOn(const QWidget* widget, std::chrono::milliseconds window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  UserInputWatch();

  QPointer<QWidget> pressed_;
  quint64 pressedStamp_ = 0;
  std::chrono::steady_clock::time_point pressedAt_;
};

}  // namespace vintra
