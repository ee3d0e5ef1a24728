#pragma once

#include <QString>

#include "ports/number_input.h"

namespace vintra {

// The number box as a small Qt dialog, built in code at each call: a prompt and an entry on a
// white panel, "OK" (Enter) and "Cancel" (Escape, or the close box) below, centred on the owner
// and modal to the application. The entry starts empty and is read with the user's locale
// (QLocale()). Text that is not a number does not leave the dialog: it stays open and says so
// under the entry. Any number is returned as typed; min, max and step are not enforced.
class TMultiInputBox final : public NumberInput {
 public:
  bool NumInputBox(QObject* owner, const QString& title, const QString& text, double min,
                   double max, double step, double& value) override;
};

// What the dialog says under the entry when the text is not a number.
QString NotANumberText();

}  // namespace vintra
