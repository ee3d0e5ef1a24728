#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <mutex>

#include "ports/message_box.h"
#include "support/scoped_fake.h"

namespace vintra {

// One box as the fake saw it. `kind` is "plain", "information" or "confirm"; `caption` and `owner`
// are set for information boxes only.
struct ShownBox {
  QString kind;
  QString text;
  QString caption;
  BoxOwner owner = BoxOwner::MostFitting;
  bool operator==(const ShownBox&) const = default;
};

// Message boxes for tests: records every box in order and never blocks. Questions are answered
// from a queue filled by the test; an empty queue answers No.
class FakeMessageBoxes : public MessageBoxes {
 public:
  void showPlain(const QString& text) override { record({QStringLiteral("plain"), text, {}}); }
  void showInformation(const QString& text, const QString& caption, BoxOwner owner) override {
    record({QStringLiteral("information"), text, caption, owner});
  }
  bool confirm(const QString& text) override {
    const std::lock_guard guard(lock_);
    shown_.push_back({QStringLiteral("confirm"), text, {}});
    if (answers_.empty()) return false;
    const bool answer = answers_.front();
    answers_.pop_front();
    return answer;
  }

  // The answer of the next question not yet answered.
  void queueAnswer(bool yes) {
    const std::lock_guard guard(lock_);
    answers_.push_back(yes);
  }

  std::deque<ShownBox> shown() const {
    const std::lock_guard guard(lock_);
    return shown_;
  }
  // The texts of every box, in order.
  QStringList texts() const {
    const std::lock_guard guard(lock_);
    QStringList result;
    for (const ShownBox& box : shown_) result.append(box.text);
    return result;
  }

 private:
  void record(ShownBox box) {
    const std::lock_guard guard(lock_);
    shown_.push_back(std::move(box));
  }

  mutable std::mutex lock_;
  std::deque<ShownBox> shown_;
  std::deque<bool> answers_;
};

// Installs a fresh FakeMessageBoxes for the life of the guard, then puts the previous boxes back.
//   ScopedMessageBoxes boxes;
//   boxes->queueAnswer(true);
//   ... code that asks ...
//   EXPECT_EQ(boxes->texts(), QStringList{...});
using ScopedMessageBoxes = ScopedFake<FakeMessageBoxes, MessageBoxes, &installMessageBoxes>;

}  // namespace vintra
