/*
 * Enciphers and deciphers byte arrays with AES through OpenSSL's EVP interface. Both directions
 * first check key, vector and mode and look up the matching cipher, then stream the bytes through
 * one shared loop. Padding lies outside that loop: it is added before enciphering and cut off
 * after deciphering, in CBC and ECB alone. No state outlives a call, and a rejected argument
 * raises CryptoError before a byte is processed.
 */
#include "codec/aes.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "base/error.h"
#include "codec/block_padding.h"

namespace vintra {

namespace {

using CipherFactory = const EVP_CIPHER* (*)();

// One row of the cipher table; it holds factory functions, so a cipher is fetched only when it is
// chosen.
struct KeySizeCiphers {
  int bits;
  // Indexed by TChainingMode.
  std::array<CipherFactory, 6> byMode;
};

// Each row must list its factories in the order of the TChainingMode enumerators, because the
// mode's number is the index: cmCTR is 4 and picks the fifth entry. Reordering the enum alone
// would silently select another mode.
const KeySizeCiphers kCiphers[] = {
    {128,
     {EVP_aes_128_cbc, EVP_aes_128_cfb8, EVP_aes_128_cfb128, EVP_aes_128_ofb, EVP_aes_128_ctr,
      EVP_aes_128_ecb}},
    {192,
     {EVP_aes_192_cbc, EVP_aes_192_cfb8, EVP_aes_192_cfb128, EVP_aes_192_ofb, EVP_aes_192_ctr,
      EVP_aes_192_ecb}},
    {256,
     {EVP_aes_256_cbc, EVP_aes_256_cfb8, EVP_aes_256_cfb128, EVP_aes_256_ofb, EVP_aes_256_ctr,
      EVP_aes_256_ecb}},
};

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The numbers are those EVP_CipherInit_ex expects in its last argument: 1 enciphers, 0 deciphers.
enum class Direction { Decipher = 0, Encipher = 1 };

// The other four modes work as stream ciphers: their output is as long as their input, so they
// need neither padding nor whole blocks.
bool IsBlockMode(TChainingMode mode) {
  return mode == TChainingMode::cmCBC || mode == TChainingMode::cmECB;
}

// Checks the key and vector against the key size and mode and returns the matching cipher.
const EVP_CIPHER* ChooseCipher(const QByteArray& key, int keySize, const QByteArray& vector,
                               TChainingMode mode) {
  const auto ciphers = std::find_if(std::begin(kCiphers), std::end(kCiphers),
                                    [keySize](const auto& entry) { return entry.bits == keySize; });
  if (ciphers == std::end(kCiphers)) {
    throw CryptoError(
        QStringLiteral("The AES key size must be 128, 192 or 256 bits, not %1").arg(keySize));
  }
  // Both must agree: a 16-byte key passes with 128 and raises with 256, rather than being cut or
  // filled up.
  if (key.size() * 8 != keySize) {
    throw CryptoError(QStringLiteral("An AES key of %1 bytes does not fit a key size of %2 bits")
                          .arg(key.size())
                          .arg(keySize));
  }
  // ECB has no vector, so whatever the caller passes for it is ignored.
  if (mode != TChainingMode::cmECB && vector.size() != kAesBlockSize) {
    throw CryptoError(QStringLiteral("The AES initialisation vector must be 16 bytes, not %1")
                          .arg(vector.size()));
  }
  return ciphers->byMode[static_cast<std::size_t>(mode)]();
}

// Runs the cipher over `length` bytes from `in` to `out`, which may be the same buffer.
void RunCipher(const EVP_CIPHER* cipher, Direction direction, const QByteArray& key,
               const QByteArray& vector, TChainingMode mode, const char* in, char* out,
               qsizetype length) {
  // The smart pointer frees the context on the throwing paths too.
  const CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
  const auto* vectorBytes = mode == TChainingMode::cmECB
                                ? nullptr
                                : reinterpret_cast<const unsigned char*>(vector.constData());
  if (!context || EVP_CipherInit_ex(context.get(), cipher, nullptr, keyBytes, vectorBytes,
                                    static_cast<int>(direction)) != 1) {
    throw CryptoError(QStringLiteral("The AES cipher could not be set up"));
  }
  // With EVP's padding on, deciphering would hold back the last block for a final call. With it
  // off, whole blocks come out in the update that takes them in, so no final call follows the
  // loop.
  EVP_CIPHER_CTX_set_padding(context.get(), 0);

  // EVP counts in int: larger buffers go through in whole-block pieces, the chaining state
  // carrying over from one piece to the next.
  constexpr qsizetype kMaxPiece = qsizetype{1} << 30;
  // A length of 0 skips the loop. 2.5 GiB goes through as pieces of 1, 1 and 0.5 GiB; as 2^30 is a
  // multiple of 16, no block is split between pieces.
  for (qsizetype done = 0; done < length;) {
    const int piece = static_cast<int>(std::min(length - done, kMaxPiece));
    int written = 0;
    // A shorter count would mean that EVP kept back a partial block, which would otherwise be
    // missing from the output unnoticed.
    if (EVP_CipherUpdate(context.get(), reinterpret_cast<unsigned char*>(out + done), &written,
                         reinterpret_cast<const unsigned char*>(in + done), piece) != 1 ||
        written != piece) {
      throw CryptoError(QStringLiteral("The AES cipher failed"));
    }
    done += piece;
  }
}

// Checks as ChooseCipher does, and that block modes get whole blocks.
const EVP_CIPHER* ChooseDecipher(const QByteArray& crypt, const QByteArray& key, int keySize,
                                 const QByteArray& vector, TChainingMode mode) {
  const EVP_CIPHER* cipher = ChooseCipher(key, keySize, vector, mode);
  // 17 bytes raise in CBC but are fine in CTR.
  if (IsBlockMode(mode) && crypt.size() % kAesBlockSize != 0) {
    throw CryptoError(
        QStringLiteral("AES cipher text of %1 bytes is not a whole number of 16-byte blocks")
            .arg(crypt.size()));
  }
  return cipher;
}

// In the stream modes the last byte is data, not a pad count, so nothing may be cut there.
void RemovePadding(QByteArray& text, TChainingMode mode, TPaddingMode padding) {
  if (IsBlockMode(mode)) text.truncate(UnpaddedLength(text, padding));
}

}  // namespace

// Works in place on a padded copy of the input. With PKCS7 in CBC, 20 bytes give 32 and 16 bytes
// also give 32; in CTR 20 bytes stay 20.
QByteArray TAES::Encrypt(const QByteArray& Data, const QByteArray& Key, int KeySize,
                         const QByteArray& InitVector, TChainingMode ChainingMode,
                         TPaddingMode PaddingMode) {
  const EVP_CIPHER* cipher = ChooseCipher(Key, KeySize, InitVector, ChainingMode);
  QByteArray text;
  // Padding adds at most one block, so this room spares a second allocation.
  text.reserve(Data.size() + kAesBlockSize);
  text.append(Data);
  if (IsBlockMode(ChainingMode)) AppendPadding(text, PaddingMode);
  // Taken only after padding, since appending may move the buffer.
  char* bytes = text.data();
  RunCipher(cipher, Direction::Encipher, Key, InitVector, ChainingMode, bytes, bytes, text.size());
  return text;
}

QByteArray TAES::Decrypt(const QByteArray& Crypt, const QByteArray& Key, int KeySize,
                         const QByteArray& InitVector, TChainingMode ChainingMode,
                         TPaddingMode PaddingMode) {
  const EVP_CIPHER* cipher = ChooseDecipher(Crypt, Key, KeySize, InitVector, ChainingMode);
  // Deciphered straight from the input into the one result buffer.
  QByteArray text(Crypt.size(), Qt::Uninitialized);
  RunCipher(cipher, Direction::Decipher, Key, InitVector, ChainingMode, Crypt.constData(),
            text.data(), text.size());
  RemovePadding(text, ChainingMode, PaddingMode);
  return text;
}

QByteArray TAES::Decrypt(QByteArray&& Crypt, const QByteArray& Key, int KeySize,
                         const QByteArray& InitVector, TChainingMode ChainingMode,
                         TPaddingMode PaddingMode) {
  // Writing to a shared buffer would make Qt copy it first, so the overload with a separate result
  // buffer does the work instead.
  if (!Crypt.isDetached()) {
    return Decrypt(std::as_const(Crypt), Key, KeySize, InitVector, ChainingMode, PaddingMode);
  }
  const EVP_CIPHER* cipher = ChooseDecipher(Crypt, Key, KeySize, InitVector, ChainingMode);
  // The buffer is taken over only after the checks, so a call they reject leaves the caller's data
  // as it was. A later failure, such as bad padding, loses it.
  QByteArray text = std::move(Crypt);
  char* bytes = text.data();
  RunCipher(cipher, Direction::Decipher, Key, InitVector, ChainingMode, bytes, bytes, text.size());
  RemovePadding(text, ChainingMode, PaddingMode);
  return text;
}

}  // namespace vintra
