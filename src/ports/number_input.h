#pragma once

#include <QString>
#include <memory>

class QObject;

namespace vintra {

// The modal box that asks the player for one number. The program installs the Qt dialog; tests
// install a scripted fake. Call on the UI thread; the call blocks until the player has answered.
class NumberInput {
 public:
  virtual ~NumberInput() = default;

  // Asks over `owner` with the caption `title` and the prompt `text`. True when the player
  // confirmed a number, which is then written to `value`; false (and `value` untouched) when the
  // player cancelled. The number confirmed lies from `min` to `max`; `step` is how far the box's
  // arrow keys move the number.
  virtual bool NumInputBox(QObject* owner, const QString& title, const QString& text, double min,
                           double max, double step, double& value) = 0;
};

// The box the process uses. Until one is installed every question is logged and answered Cancel,
// so code without a screen never blocks.
NumberInput& numberInput();

// Replaces the process's box; returns the previous one. Null installs the logging default.
// Swap only while no other thread uses it.
std::unique_ptr<NumberInput> installNumberInput(std::unique_ptr<NumberInput> input);

}  // namespace vintra
