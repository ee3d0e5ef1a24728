// DecryptBytes against OpenSSL's EVP used by hand on the same 32 MiB of AES-256-CBC cipher text,
// PKCS#7 padding taken off on both sides. Two pairs:
//  - into a fresh result buffer, what DecryptBytes of a buffer the caller keeps has to do;
//  - in place, what DecryptBytes does with a buffer handed over (for example bytes just read).
// A fresh 32 MiB buffer costs its page faults on first write, which can outweigh the deciphering
// itself, so each pair compares like with like.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <memory>

#include "codec/aes.h"
#include "codec/text_cipher.h"
#include "support/ratio.h"

namespace {

constexpr qsizetype kPlainSize = qsizetype{32} << 20;

struct CipherInput {
  QByteArray key;
  QByteArray vector;
  QByteArray crypt;
};

const CipherInput& Input() {
  static const CipherInput input = [] {
    CipherInput made{QByteArray(32, '\x5a'), QByteArray(16, '\x3c'), {}};
    QByteArray plain(kPlainSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>(i * 131 % 251);
    made.crypt = vintra::TAES::Encrypt(plain, made.key, 256, made.vector,
                                       vintra::TChainingMode::cmCBC, vintra::TPaddingMode::pmPKCS7);
    return made;
  }();
  return input;
}

// Deciphers `length` bytes with EVP and returns the length left once the PKCS#7 count is off.
int EvpDecipher(const CipherInput& input, const unsigned char* in, unsigned char* out, int length) {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr,
                     reinterpret_cast<const unsigned char*>(input.key.constData()),
                     reinterpret_cast<const unsigned char*>(input.vector.constData()));
  EVP_CIPHER_CTX_set_padding(context, 0);
  int written = 0;
  EVP_DecryptUpdate(context, out, &written, in, length);
  EVP_CIPHER_CTX_free(context);
  return written - out[written - 1];
}

void BM_DecryptBytes(benchmark::State& state) {
  const CipherInput& input = Input();
  for (auto _ : state) {
    const QByteArray plain = vintra::DecryptBytes(input.crypt, input.key, input.vector);
    benchmark::DoNotOptimize(plain.constData());
  }
  state.SetBytesProcessed(state.iterations() * input.crypt.size());
}

void BM_EvpDecryptReference(benchmark::State& state) {
  const CipherInput& input = Input();
  const auto* crypt = reinterpret_cast<const unsigned char*>(input.crypt.constData());
  const int length = static_cast<int>(input.crypt.size());
  for (auto _ : state) {
    const auto plain = std::make_unique_for_overwrite<unsigned char[]>(length);
    benchmark::DoNotOptimize(EvpDecipher(input, crypt, plain.get(), length));
    benchmark::DoNotOptimize(plain.get());
  }
  state.SetBytesProcessed(state.iterations() * input.crypt.size());
}

// The buffer is deciphered over and over; the bytes stop making sense after the first round but
// the work per round stays the same. Restoring the full length reuses the same allocation.
void BM_DecryptBytesInPlace(benchmark::State& state) {
  const CipherInput& input = Input();
  QByteArray buffer(input.crypt.constData(), input.crypt.size());
  for (auto _ : state) {
    buffer.resize(input.crypt.size());
    buffer = vintra::DecryptBytes(std::move(buffer), input.key, input.vector);
    benchmark::DoNotOptimize(buffer.constData());
  }
  state.SetBytesProcessed(state.iterations() * input.crypt.size());
}

void BM_EvpDecryptInPlaceReference(benchmark::State& state) {
  const CipherInput& input = Input();
  QByteArray buffer(input.crypt.constData(), input.crypt.size());
  auto* bytes = reinterpret_cast<unsigned char*>(buffer.data());
  const int length = static_cast<int>(buffer.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(EvpDecipher(input, bytes, bytes, length));
  }
  state.SetBytesProcessed(state.iterations() * input.crypt.size());
}

BENCHMARK(BM_DecryptBytes)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BM_EvpDecryptReference)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BM_DecryptBytesInPlace)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BM_EvpDecryptInPlaceReference)->Unit(benchmark::kMillisecond)->Repetitions(7);

const vintra::bench::RatioPair kDecryptRatio{"DecryptBytes", "BM_DecryptBytes",
                                             "BM_EvpDecryptReference"};
const vintra::bench::RatioPair kDecryptInPlaceRatio{
    "DecryptBytes in place", "BM_DecryptBytesInPlace", "BM_EvpDecryptInPlaceReference"};

}  // namespace
