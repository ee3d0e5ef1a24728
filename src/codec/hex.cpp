#include "codec/hex.h"

#include "base/error.h"

namespace vintra {

namespace {

// The value of an ASCII hexadecimal digit of either case, or -1.
int HexDigitValue(QChar character) {
  const char16_t code = character.unicode();
  if (code >= u'0' && code <= u'9') return code - u'0';
  if (code >= u'a' && code <= u'f') return code - u'a' + 10;
  if (code >= u'A' && code <= u'F') return code - u'A' + 10;
  return -1;
}

}  // namespace

QByteArray HexToBytes(const QString& text) {
  QByteArray bytes(text.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const int high = HexDigitValue(text[2 * i]);
    const int low = HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) {
      throw CryptoError(
          QStringLiteral("\"%1\" is not a pair of hexadecimal digits").arg(text.mid(2 * i, 2)));
    }
    bytes[i] = static_cast<char>(high * 16 + low);
  }
  return bytes;
}

QString BytesToHex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

}  // namespace vintra
