/*
 * Keeps the process's one message box implementation, starting with one that only logs. Lookups
 * lend a reference; an install swaps the owner, so references to the old boxes last only while the
 * caller keeps the returned pointer.
 */
#include "platform/message_box.h"

#include "app/log.h"

namespace vintra {
namespace {

// Without a screen a box can only leave a trace in the log.
class LoggedMessageBoxes final : public MessageBoxes {
 public:
  void showPlain(const QString& text) override { VtLog(QStringLiteral("Message: ") + text); }
  void showInformation(const QString& text, const QString& caption) override {
    VtLog(caption + QStringLiteral(": ") + text);
  }
  bool confirm(const QString& text) override {
    VtLog(QStringLiteral("Question answered No: ") + text);
    return false;
  }
};

std::unique_ptr<MessageBoxes>& installed() {
  static std::unique_ptr<MessageBoxes> boxes = std::make_unique<LoggedMessageBoxes>();
  return boxes;
}

}  // namespace

MessageBoxes& messageBoxes() { return *installed(); }

std::unique_ptr<MessageBoxes> installMessageBoxes(std::unique_ptr<MessageBoxes> boxes) {
  if (!boxes) boxes = std::make_unique<LoggedMessageBoxes>();
  // The swap leaves the previous boxes in `boxes`, ready to hand back.
  installed().swap(boxes);
  return boxes;
}

}  // namespace vintra
