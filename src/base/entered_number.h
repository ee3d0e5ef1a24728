#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace vintra {

// Reads a number a person typed: an optional sign, digits, and at most one decimal mark, a point
// or a comma alike ("2.5" and "2,5" are both two and a half). Group separators are refused
// ("1.000,5", "1 700"), so a dotted value is never read a thousand times too large; surrounding
// spaces are ignored. Anything else gives no number.
std::optional<double> ReadEnteredNumber(const QString& typed);

// Which way an arrow key moves the number in an entry.
enum class StepDirection { Up, Down };

// The number an arrow key makes of the typed text: the number read one step up or down, kept
// within min..max. Text that is not a number starts the range: it gives min. A step that is not a
// positive number moves nothing and gives no number.
std::optional<double> StepEnteredNumber(const QString& typed, StepDirection direction, double step,
                                        double min, double max);

// The number written for an entry, so that ReadEnteredNumber reads it back: no group separators,
// no exponent, no trailing zeros, and the locale's decimal mark when that is a point or a comma.
QString EnteredNumberText(double number, const QLocale& locale = QLocale());

}  // namespace vintra
