#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/error.h"
#include "codec/aes.h"
#include "codec/text_cipher.h"

// Damaged Base64 text and cipher text, in every chaining and padding mode, must either decipher
// or raise CryptoError, never touch memory outside the buffers. What is enciphered must also come
// back: text through the text cipher, bytes through TAES wherever the padding can be told apart.
namespace {

using vintra::TAES;
using vintra::TChainingMode;
using vintra::TPaddingMode;

const QByteArray kKeys[] = {QByteArray(16, '\x11'), QByteArray(24, '\x22'), QByteArray(32, '\x33')};
const QByteArray kVector(16, '\x44');

bool IsBlockMode(TChainingMode mode) {
  return mode == TChainingMode::cmCBC || mode == TChainingMode::cmECB;
}

bool PaddingStaysOn(TPaddingMode padding) {
  return padding == TPaddingMode::pmZeroPadding || padding == TPaddingMode::pmRandomPadding;
}

void CheckDecipheringDamagedInput(const QByteArray& bytes, const QByteArray& key, int keySize,
                                  TChainingMode mode, TPaddingMode padding) {
  try {
    vintra::DecryptText(QString::fromLatin1(bytes), key, kVector);
  } catch (const vintra::CryptoError&) {
  }
  try {
    TAES::Decrypt(bytes, key, keySize, kVector, mode, padding);
  } catch (const vintra::CryptoError&) {
  }
}

void CheckRoundTrips(const QByteArray& bytes, const QByteArray& key, int keySize,
                     TChainingMode mode, TPaddingMode padding) {
  const QString text = QString::fromUtf8(bytes);
  if (vintra::DecryptText(vintra::EncryptText(text, key, kVector), key, kVector) != text) {
    std::abort();
  }
  const QByteArray crypt = TAES::Encrypt(bytes, key, keySize, kVector, mode, padding);
  const QByteArray plain = TAES::Decrypt(crypt, key, keySize, kVector, mode, padding);
  const bool padded = IsBlockMode(mode) && PaddingStaysOn(padding);
  if (padded ? !plain.startsWith(bytes) : plain != bytes) std::abort();
}

}  // namespace

// The first byte picks the key size, chaining mode and padding mode; the rest is the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t selector = data[0];
  const QByteArray& key = kKeys[selector % 3];
  const int keySize = static_cast<int>(key.size() * 8);
  const auto mode = static_cast<TChainingMode>(selector / 3 % 6);
  const auto padding = static_cast<TPaddingMode>(selector / 18 % 6);
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

  CheckDecipheringDamagedInput(bytes, key, keySize, mode, padding);
  CheckRoundTrips(bytes, key, keySize, mode, padding);
  return 0;
}
