/*
 * Lets a test run the real event loop while message boxes open. A 50 ms timer closes or answers
 * the active box, while RunEventLoopUntil polls its condition on a second timer and quits the
 * loop.
 */
#include "modal_box_closer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>

namespace vintra {

ModalBoxCloser::ModalBoxCloser() {
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    if (!heldText_.isEmpty() && box->text() == heldText_) {
      // Asked again at each tick; the box is recorded only once it is answered.
      if (!answerWhen_()) return;
      closed_.append(box->text());
      owners_.append(box->parentWidget());
      box->button(heldAnswer_)->click();
      return;
    }
    closed_.append(box->text());
    owners_.append(box->parentWidget());
    box->close();
  });
  timer_.start(50);
}

void ModalBoxCloser::answerLater(const QString& text, QMessageBox::StandardButton button,
                                 std::function<bool()> when) {
  heldText_ = text;
  heldAnswer_ = button;
  answerWhen_ = std::move(when);
}

bool RunEventLoopUntil(const std::function<bool()>& done) {
  QObject context;
  bool reached = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &context, [&] {
    if (done()) {
      reached = true;
      QCoreApplication::exit(0);
    }
  });
  poll.start(50);
  // The context dies on return and takes a pending timeout with it, so it cannot end a later loop.
  QTimer::singleShot(std::chrono::seconds(30), &context, [] { QCoreApplication::exit(1); });
  QCoreApplication::exec();
  return reached;
}

bool EventLoopKeepsRunning() {
  QElapsedTimer clock;
  clock.start();
  // A quit within the first 300 ms ends the loop early and gives false.
  return RunEventLoopUntil([&] { return clock.elapsed() > 300; });
}

}  // namespace vintra
