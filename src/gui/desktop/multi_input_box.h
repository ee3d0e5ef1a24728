#pragma once

#include <QString>

#include "ports/number_input.h"

namespace vintra {

// The number box as a small Qt dialog, built in code at each call: a prompt (its second line the
// range, from min to max) and an entry on a white panel, "OK" (Enter) and "Cancel" (Escape, or the
// close box) below, centred on the owner and modal to the application. The entry starts empty and
// is read with either decimal mark (ReadEnteredNumber). Text that is not a number, or a number
// outside the range, does not leave the dialog: it stays open and says so under the entry. The
// game would take a number outside the range as another value. The Up and Down arrow keys move the
// entry's number one step up or down, staying within the range (StepEnteredNumber).
class TMultiInputBox final : public NumberInput {
 public:
  bool NumInputBox(QObject* owner, const QString& title, const QString& text, double min,
                   double max, double step, double& value) override;
};

// What the dialog says under the entry when the text is not a number, or a number outside the
// range.
QString NotANumberText();
QString OutOfRangeText(double min, double max);
// The prompt's second line.
QString RangeText(double min, double max);

}  // namespace vintra
