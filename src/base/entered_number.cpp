#include "base/entered_number.h"

#include <QLocale>
#include <QRegularExpression>

namespace vintra {

std::optional<double> ReadEnteredNumber(const QString& typed) {
  static const QRegularExpression number(
      QStringLiteral(R"(^[+-]?(?:[0-9]+(?:[.,][0-9]*)?|[.,][0-9]+)$)"));
  QString text = typed.trimmed();
  if (!number.match(text).hasMatch()) return std::nullopt;
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  bool valid = false;
  const double value = QLocale::c().toDouble(text, &valid);
  if (!valid) return std::nullopt;
  return value;
}

}  // namespace vintra
