/*
 * Converts between the text of a number entry and its value; stepping goes through
 * ReadEnteredNumber, so both accept the same forms.
 */
#include "base/entered_number.h"

#include <QRegularExpression>
#include <algorithm>

namespace vintra {

namespace {

// More places than anyone types, few enough that sums such as 0.1 + 0.2 show as 0.3.
constexpr int kShownPlaces = 10;

}  // namespace

std::optional<double> ReadEnteredNumber(const QString& typed) {
  static const QRegularExpression number(
      QStringLiteral(R"(^[+-]?(?:[0-9]+(?:[.,][0-9]*)?|[.,][0-9]+)$)"));
  QString text = typed.trimmed();
  if (!number.match(text).hasMatch()) return std::nullopt;
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  bool valid = false;
  const double value = QLocale::c().toDouble(text, &valid);
  // Text that fits the pattern can still fail here, such as a number of 400 digits, which
  // overflows a double.
  if (!valid) return std::nullopt;
  return value;
}

std::optional<double> StepEnteredNumber(const QString& typed, StepDirection direction, double step,
                                        double min, double max) {
  // Written as a negation so that a NaN step is refused too; step <= 0 would let it through.
  if (!(step > 0)) return std::nullopt;
  const std::optional<double> read = ReadEnteredNumber(typed);
  if (!read) return min;
  const double moved = direction == StepDirection::Up ? *read + step : *read - step;
  // If min exceeds max, max wins; std::clamp would be undefined there.
  return std::min(std::max(moved, min), max);
}

QString EnteredNumberText(double number, const QLocale& locale) {
  QString text = QString::number(number, 'f', kShownPlaces);
  while (text.endsWith(u'0')) text.chop(1);
  // The zeros stop at the point, so 100 goes from "100.0000000000" to "100." to "100".
  if (text.endsWith(u'.')) text.chop(1);
  if (text == QStringLiteral("-0")) text = QStringLiteral("0");  // a tiny negative number, or -0
  if (locale.decimalPoint() == QStringLiteral(",")) text.replace(u'.', u',');
  return text;
}

}  // namespace vintra
