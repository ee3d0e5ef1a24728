/*
 * Routes message boxes through one static port, so a lookup after an install reaches the new
 * boxes. The logging default shows nothing and never waits for a user: texts go to the log and a
 * question is answered at once.
 */
#include "ports/message_box.h"

#include "base/log.h"
#include "ports/replaceable_port.h"

namespace vintra {
namespace {

// Without a screen a box can only leave a trace in the log.
class LoggedMessageBoxes final : public MessageBoxes {
 public:
  void showPlain(const QString& text) override { VtLog(QStringLiteral("Message: ") + text); }
  // The owner is ignored, since no window is shown.
  void showInformation(const QString& text, const QString& caption, BoxOwner) override {
    VtLog(caption + QStringLiteral(": ") + text);
  }
  bool confirm(const QString& text) override {
    VtLog(QStringLiteral("Question answered No: ") + text);
    return false;
  }
};

ReplaceablePort<MessageBoxes, LoggedMessageBoxes>& port() {
  static ReplaceablePort<MessageBoxes, LoggedMessageBoxes> boxes;
  return boxes;
}

}  // namespace

MessageBoxes& messageBoxes() { return port().get(); }

std::unique_ptr<MessageBoxes> installMessageBoxes(std::unique_ptr<MessageBoxes> boxes) {
  return port().install(std::move(boxes));
}

}  // namespace vintra
