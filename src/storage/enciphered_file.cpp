/*
 * Converts between text and one-line cipher files: reading cuts out the first line and deciphers
 * it, writing enciphers the text and appends the line end that reading strips.
 */
#include "storage/enciphered_file.h"

#include <QFile>

#include "base/error.h"
#include "base/owner_only_file.h"
#include "codec/text_cipher.h"

namespace vintra {

std::optional<QString> ReadEncipheredFile(const QString& path, const CipherPair& pair) {
  QFile file(path);
  if (!file.exists()) return std::nullopt;
  if (!file.open(QIODevice::ReadOnly)) {
    throw FileError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
  }
  // A line ends at CR, LF or CR LF.
  QByteArray line = file.readLine();
  // Cutting at CR drops a following LF too, so "abc\r\n" becomes "abc"; the chop below handles a
  // lone LF.
  const qsizetype end = line.indexOf('\r');
  line.truncate(end >= 0 ? end : line.size());
  if (line.endsWith('\n')) line.chop(1);
  if (line.isEmpty()) return std::nullopt;
  return DecryptText(QString::fromLatin1(line), pair);
}

void WriteEncipheredFile(const QString& path, const QString& text, const CipherPair& pair) {
  ReplaceOwnerOnlyFile(path, EncryptText(text, pair).toLatin1() + QByteArrayLiteral("\r\n"));
}

}  // namespace vintra
