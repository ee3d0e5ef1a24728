#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "automation/auto_command.h"
#include "base/error.h"

// The -auto switch comes from whoever starts the program. Any value must decode or raise the
// system's Error, and five fields written as the starter writes them (the hexadecimal pairs of
// their UTF-8 bytes) must decode to their texts.
namespace {

QString Field(const QList<QByteArray>& lines, qsizetype at) {
  return at < lines.size() ? QString::fromUtf8(lines[at]) : QString();
}

void CheckWrittenCommand(const QByteArray& input) {
  const QList<QByteArray> lines = input.split('\n');
  QByteArrayList written;
  for (qsizetype at = 0; at < 5; ++at) {
    written.append(Field(lines, at).toUtf8().toHex());
  }
  // Upper-case digits in every other field: both cases are read.
  for (qsizetype at = 1; at < 5; at += 2) written[at] = written[at].toUpper();
  const vintra::AutoCommand expected{Field(lines, 0), Field(lines, 1), Field(lines, 2),
                                     Field(lines, 3), Field(lines, 4)};
  if (vintra::ParseAutoCommand(QString::fromLatin1(written.join('|'))) != expected) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
    vintra::ParseAutoCommand(QString::fromUtf8(input));
  } catch (const vintra::Error&) {
  }
  CheckWrittenCommand(input);
  return 0;
}
