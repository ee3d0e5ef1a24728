#include "codec/text_cipher.h"

#include "base/error.h"
#include "codec/aes.h"

namespace vintra {

namespace {

// The value of a Base64 digit, or -1 for a character outside the alphabet.
int Base64DigitValue(QChar character) {
  const char16_t code = character.unicode();
  if (code >= u'A' && code <= u'Z') return code - u'A';
  if (code >= u'a' && code <= u'z') return code - u'a' + 26;
  if (code >= u'0' && code <= u'9') return code - u'0' + 52;
  if (code == u'+') return 62;
  if (code == u'/') return 63;
  return -1;
}

int KeySizeOf(const QByteArray& key) { return static_cast<int>(key.size() * 8); }

}  // namespace

QString EncryptText(const QString& text, const QByteArray& key, const QByteArray& vector) {
  return ToBase64(EncryptBytes(text.toUtf8(), key, vector));
}

// Deciphered bytes that are not valid UTF-8 decode with U+FFFD in place of each bad sequence;
// callers judge the text itself.
QString DecryptText(const QString& base64, const QByteArray& key, const QByteArray& vector) {
  return QString::fromUtf8(DecryptBytes(FromBase64(base64), key, vector));
}

QByteArray EncryptBytes(const QByteArray& data, const QByteArray& key, const QByteArray& vector) {
  return TAES::Encrypt(data, key, KeySizeOf(key), vector, TChainingMode::cmCBC,
                       TPaddingMode::pmPKCS7);
}

QByteArray DecryptBytes(const QByteArray& data, const QByteArray& key, const QByteArray& vector) {
  return TAES::Decrypt(data, key, KeySizeOf(key), vector, TChainingMode::cmCBC,
                       TPaddingMode::pmPKCS7);
}

QByteArray DecryptBytes(QByteArray&& data, const QByteArray& key, const QByteArray& vector) {
  return TAES::Decrypt(std::move(data), key, KeySizeOf(key), vector, TChainingMode::cmCBC,
                       TPaddingMode::pmPKCS7);
}

QString ToBase64(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); }

// Only the canonical form is accepted: groups of four digits, "=" only as the last one or two
// characters, and the unused low bits of the last digit zero. Each byte string therefore has
// exactly one accepted text.
QByteArray FromBase64(const QString& text) {
  if (text.size() % 4 != 0) {
    throw CryptoError(
        QStringLiteral("Base64 text of %1 characters is not a whole number of 4-character groups")
            .arg(text.size()));
  }
  const qsizetype padding = text.endsWith(QStringLiteral("==")) ? 2 : (text.endsWith(u'=') ? 1 : 0);
  const qsizetype digits = text.size() - padding;
  int lastValue = 0;
  for (qsizetype i = 0; i < digits; ++i) {
    lastValue = Base64DigitValue(text[i]);
    if (lastValue < 0) {
      throw CryptoError(
          QStringLiteral("Base64 text has a character outside its alphabet at position %1").arg(i));
    }
  }
  const int unusedBitsMask = padding == 2 ? 0x0F : (padding == 1 ? 0x03 : 0);
  if ((lastValue & unusedBitsMask) != 0) {
    throw CryptoError(QStringLiteral("Base64 text ends in a digit with stray low bits"));
  }
  return QByteArray::fromBase64(text.toLatin1());
}

}  // namespace vintra
