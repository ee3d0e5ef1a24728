/*
 * Turns the -auto switch value into an AutoCommand, splitting it at "|" first and decoding the
 * hexadecimal fields after. In that order a "|" inside a field's text, which arrives as 7C, cannot
 * be taken for a separator.
 */
#include "automation/auto_command.h"

#include <QByteArray>
#include <QStringList>

#include "base/error.h"

namespace vintra {
namespace {

class AutoCommandError : public Error {
 public:
  explicit AutoCommandError(const QString& message) : Error("EConvertError", message) {}
};

int HexDigit(QChar digit) {
  const ushort code = digit.unicode();
  if (code >= '0' && code <= '9') return code - '0';
  if (code >= 'a' && code <= 'f') return code - 'a' + 10;
  if (code >= 'A' && code <= 'F') return code - 'A' + 10;
  return -1;
}

QString DecodeField(const QString& field) {
  QByteArray bytes;
  // Stops before a digit without a partner: "414" gives the one byte 4 * 16 + 1 = 65, "A". An
  // empty field gives empty text.
  for (qsizetype at = 0; at + 1 < field.size(); at += 2) {
    const int high = HexDigit(field.at(at));
    const int low = HexDigit(field.at(at + 1));
    if (high < 0 || low < 0) {
      throw AutoCommandError(QStringLiteral("'%1' is not a valid hexadecimal pair").arg(field.mid(at, 2)));
    }
    bytes.append(static_cast<char>(high * 16 + low));
  }
  // Converted only once all bytes are there, since one character may span several pairs.
  return QString::fromUtf8(bytes);
}

}  // namespace

AutoCommand ParseAutoCommand(const QString& value) {
  const QStringList fields = value.split(QLatin1Char('|'));
  // Empty fields count too, so "||||" passes with five empty texts.
  if (fields.size() < 5) {
    throw AutoCommandError(
        QStringLiteral("The -auto value has %1 fields where 5 are needed").arg(fields.size()));
  }
  return {DecodeField(fields.at(0)), DecodeField(fields.at(1)), DecodeField(fields.at(2)),
          DecodeField(fields.at(3)), DecodeField(fields.at(4))};
}

bool IsAutomaticNote(const QString& note) {
  return note.compare(QLatin1String("autoout"), Qt::CaseInsensitive) == 0;
}

}  // namespace vintra
