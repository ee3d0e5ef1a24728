#pragma once

#include <QByteArray>

namespace vintra {

enum class TChainingMode { cmCBC, cmCFB8bit, cmCFBblock, cmOFB, cmCTR, cmECB };

enum class TPaddingMode {
  pmZeroPadding,
  pmANSIX923,
  pmISO10126,
  pmISO7816,
  pmPKCS7,
  pmRandomPadding
};

// AES with a 128-bit block in six chaining modes. The block cipher comes from OpenSSL with its own
// padding switched off; padding is added and removed here, only in the block modes (CBC, ECB).
// Damaged input raises CryptoError and never reads or writes outside the buffers.
class TAES {
 public:
  TAES() = delete;

  static QByteArray Encrypt(const QByteArray& Data, const QByteArray& Key, int KeySize,
                            const QByteArray& InitVector, TChainingMode ChainingMode,
                            TPaddingMode PaddingMode);

  static QByteArray Decrypt(const QByteArray& Crypt, const QByteArray& Key, int KeySize,
                            const QByteArray& InitVector, TChainingMode ChainingMode,
                            TPaddingMode PaddingMode);

  // The same, deciphering in place when the caller hands over a buffer nobody else shares: large
  // inputs then cost no second buffer.
  static QByteArray Decrypt(QByteArray&& Crypt, const QByteArray& Key, int KeySize,
                            const QByteArray& InitVector, TChainingMode ChainingMode,
                            TPaddingMode PaddingMode);
};

}  // namespace vintra
