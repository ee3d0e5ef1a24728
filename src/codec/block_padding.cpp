/*
 * Fills data up to whole AES blocks and works out how much of deciphered data remains without the
 * filling. Both functions switch on the same padding mode, so a text must be unpadded with the
 * mode that padded it.
 */
#include "codec/block_padding.h"

#include <openssl/rand.h>

#include "base/error.h"

namespace vintra {

namespace {

constexpr char kIso7816Mark = '\x80';

// Random pad bytes take the values 0 to 254. A drawn 255 is dropped rather than folded into the
// range, so every allowed value stays equally likely.
void AppendRandomBytes(QByteArray& data, qsizetype count) {
  // Draws 16 bytes at a time and discards the surplus; it draws again if dropped 255s leave some
  // missing. A count of 0 draws nothing.
  while (count > 0) {
    unsigned char drawn[kAesBlockSize];
    if (RAND_bytes(drawn, sizeof drawn) != 1) {
      throw CryptoError(QStringLiteral("The random generator gave no bytes for the AES padding"));
    }
    for (const unsigned char byte : drawn) {
      if (byte != 0xFF && count > 0) {
        data.append(static_cast<char>(byte));
        --count;
      }
    }
  }
}

}  // namespace

void AppendPadding(QByteArray& data, TPaddingMode mode) {
  const qsizetype remainder = data.size() % kAesBlockSize;
  // Ranges from 1 to 16: 20 bytes need 12, while 32 bytes give 16, a whole extra block.
  const qsizetype count = kAesBlockSize - remainder;
  switch (mode) {
    case TPaddingMode::pmZeroPadding:
      if (remainder != 0) data.append(count, '\0');
      return;
    case TPaddingMode::pmRandomPadding:
      if (remainder != 0) AppendRandomBytes(data, count);
      return;
    case TPaddingMode::pmANSIX923:
      // For a count of 12 this is eleven zeros and then the byte 12.
      data.append(count - 1, '\0');
      data.append(static_cast<char>(count));
      return;
    case TPaddingMode::pmISO10126:
      AppendRandomBytes(data, count - 1);
      data.append(static_cast<char>(count));
      return;
    case TPaddingMode::pmISO7816:
      data.append(kIso7816Mark);
      data.append(count - 1, '\0');
      return;
    case TPaddingMode::pmPKCS7:
      data.append(count, static_cast<char>(count));
      return;
  }
}

qsizetype UnpaddedLength(const QByteArray& data, TPaddingMode mode) {
  switch (mode) {
    case TPaddingMode::pmANSIX923:
    case TPaddingMode::pmISO10126:
    case TPaddingMode::pmPKCS7: {
      // back() needs at least one byte.
      if (data.isEmpty()) return 0;
      // Read as unsigned, since a byte from 0x80 up could otherwise become a negative count and
      // lengthen the result.
      const qsizetype count = static_cast<unsigned char>(data.back());
      if (count > data.size()) {
        throw CryptoError(
            QStringLiteral("The AES padding claims %1 bytes but the deciphered data has only %2")
                .arg(count)
                .arg(data.size()));
      }
      return data.size() - count;
    }
    case TPaddingMode::pmISO7816: {
      // Searched from the end because the data may hold 0x80 itself; only zeros follow the mark
      // that padding added.
      const qsizetype mark = data.lastIndexOf(kIso7816Mark);
      return mark < 0 ? data.size() : mark;
    }
    case TPaddingMode::pmZeroPadding:
    case TPaddingMode::pmRandomPadding:
      // These modes store no count, so the pad bytes stay: 20 bytes padded to 32 come back as 32.
      return data.size();
  }
  return data.size();
}

}  // namespace vintra
