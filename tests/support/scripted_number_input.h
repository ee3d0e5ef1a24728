#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "ports/number_input.h"
#include "support/scoped_fake.h"

namespace vintra {

// One question as the fake was asked it; `value` is the value it came with.
struct AskedNumber {
  QObject* owner = nullptr;
  QString title;
  QString text;
  double min = 0;
  double max = 0;
  double step = 0;
  double value = 0;
  bool operator==(const AskedNumber&) const = default;
};

// A number box for tests: records every question and never blocks. Answers come from a queue
// filled by the test, a number for OK or nullopt for Cancel; an empty queue answers Cancel.
class ScriptedNumberInput : public NumberInput {
 public:
  bool NumInputBox(QObject* owner, const QString& title, const QString& text, double min,
                   double max, double step, double& value) override {
    asked_.push_back({owner, title, text, min, max, step, value});
    if (answers_.empty()) return false;
    const std::optional<double> answer = answers_.front();
    answers_.pop_front();
    if (!answer) return false;
    value = *answer;
    return true;
  }

  void queueNumber(double number) { answers_.push_back(number); }
  void queueCancel() { answers_.push_back(std::nullopt); }

  const std::vector<AskedNumber>& asked() const { return asked_; }

 private:
  std::deque<std::optional<double>> answers_;
  std::vector<AskedNumber> asked_;
};

// Installs a fresh ScriptedNumberInput for the life of the guard, then puts the previous box back.
//   ScopedNumberInput input;
//   input->queueNumber(1.7);
using ScopedNumberInput = ScopedFake<ScriptedNumberInput, NumberInput, &installNumberInput>;

}  // namespace vintra
