#pragma once

#include <QByteArray>
#include <QString>

#include "base/cipher_pair.h"

namespace vintra {

// AES-CBC with PKCS#7 padding, the key size taken from the key's length. Text goes in as UTF-8
// and comes out as one line of standard Base64.
QString EncryptText(const QString& text, const QByteArray& key, const QByteArray& vector);
QString DecryptText(const QString& base64, const QByteArray& key, const QByteArray& vector);
QByteArray EncryptBytes(const QByteArray& data, const QByteArray& key, const QByteArray& vector);
QByteArray DecryptBytes(const QByteArray& data, const QByteArray& key, const QByteArray& vector);
// Deciphers in place when `data` is not shared, as for bytes just read from a file.
QByteArray DecryptBytes(QByteArray&& data, const QByteArray& key, const QByteArray& vector);

inline QString EncryptText(const QString& text, const CipherPair& pair) {
  return EncryptText(text, pair.key, pair.vector);
}
inline QString DecryptText(const QString& base64, const CipherPair& pair) {
  return DecryptText(base64, pair.key, pair.vector);
}

// Standard Base64 (RFC 4648 alphabet, "=" padding) on a single line.
QString ToBase64(const QByteArray& bytes);
// Strict decoding: a character outside the alphabet or a wrong length raises CryptoError.
QByteArray FromBase64(const QString& text);

}  // namespace vintra
