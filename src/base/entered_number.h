#pragma once

#include <QString>
#include <optional>

namespace vintra {

// Reads a number a person typed: an optional sign, digits, and at most one decimal mark, a point
// or a comma alike ("2.5" and "2,5" are both two and a half). Group separators are refused
// ("1.000,5", "1 700"), so a dotted value is never read a thousand times too large; surrounding
// spaces are ignored. Anything else gives no number.
std::optional<double> ReadEnteredNumber(const QString& typed);

}  // namespace vintra
