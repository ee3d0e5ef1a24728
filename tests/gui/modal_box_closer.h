#pragma once

#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace vintra {

// Closes every modal box shortly after it shows, as a player closes it with the window's close
// button, and keeps the texts it closed.
class ModalBoxCloser {
 public:
  ModalBoxCloser();

  const QStringList& closed() const { return closed_; }
  // The window that owned each box closed, in the same order; only for comparing.
  const QList<const QWidget*>& owners() const { return owners_; }
  // Leaves boxes of that text open until `when` holds, then answers them with the button, as a
  // player who takes their time.
  void answerLater(const QString& text, QMessageBox::StandardButton button,
                   std::function<bool()> when);

 private:
  QTimer timer_;
  QStringList closed_;
  QList<const QWidget*> owners_;
  QString heldText_;
  QMessageBox::StandardButton heldAnswer_ = QMessageBox::NoButton;
  std::function<bool()> answerWhen_;
};

// Runs the application's own event loop, as the program does (Qt quits automatically only
// inside it), until `done` holds; then ends it. Returns false when the loop ended by itself
// first, or after 30 seconds.
bool RunEventLoopUntil(const std::function<bool()>& done);

// Keeps the event loop running a little, long enough for a quit that a closed box would post.
bool EventLoopKeepsRunning();

}  // namespace vintra
