// Reading and deciphering a 32 MiB game movie: ReadGameMovie against POSIX read() of the whole
// file into one buffer and OpenSSL's EVP deciphering that buffer in place, PKCS#7 count taken
// off. Both sides get a fresh buffer each round, as a caller reading the movie does, and both
// read the same file, which stays in the page cache after the first round.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "base/settings.h"
#include "codec/aes.h"
#include "storage/game_movie.h"
#include "support/ratio.h"

namespace {

constexpr qsizetype kMovieSize = qsizetype{32} << 20;

// The enciphered movie in a temporary folder, removed when the program ends.
struct MovieFile {
  MovieFile() {
    QByteArray plain(kMovieSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>(i * 131 % 251);
    const QByteArray crypt =
        vintra::TAES::Encrypt(plain, pair.key, 256, pair.vector, vintra::TChainingMode::cmCBC,
                              vintra::TPaddingMode::pmPKCS7);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(crypt) != crypt.size()) std::abort();
  }

  vintra::CipherPair pair = vintra::Settings::instance().moviePair();
  QTemporaryDir folder;
  QString path = folder.filePath(QStringLiteral("game.swf"));
};

const MovieFile& Movie() {
  static const MovieFile movie;
  return movie;
}

// The whole file read with read() into a fresh buffer and deciphered in place; returns the
// plain length.
int ReadAndDecipher(const MovieFile& movie, std::unique_ptr<unsigned char[]>& buffer) {
  const int descriptor = open(QFile::encodeName(movie.path).constData(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (descriptor < 0 || fstat(descriptor, &status) != 0) std::abort();
  const auto length = static_cast<int>(status.st_size);
  buffer = std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(length));
  for (int done = 0; done < length;) {
    const ssize_t got =
        read(descriptor, buffer.get() + done, static_cast<std::size_t>(length - done));
    if (got <= 0) std::abort();
    done += static_cast<int>(got);
  }
  close(descriptor);

  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr,
                     reinterpret_cast<const unsigned char*>(movie.pair.key.constData()),
                     reinterpret_cast<const unsigned char*>(movie.pair.vector.constData()));
  EVP_CIPHER_CTX_set_padding(context, 0);
  int written = 0;
  EVP_DecryptUpdate(context, buffer.get(), &written, buffer.get(), length);
  EVP_CIPHER_CTX_free(context);
  return written - buffer[static_cast<std::size_t>(written - 1)];
}

void BM_ReadGameMovie(benchmark::State& state) {
  const MovieFile& movie = Movie();
  for (auto _ : state) {
    const QByteArray plain = vintra::ReadGameMovie(movie.path, movie.pair);
    benchmark::DoNotOptimize(plain.constData());
  }
  state.SetBytesProcessed(state.iterations() * (kMovieSize + 16));
}

void BM_ReadAndEvpDecipherReference(benchmark::State& state) {
  const MovieFile& movie = Movie();
  for (auto _ : state) {
    std::unique_ptr<unsigned char[]> buffer;
    benchmark::DoNotOptimize(ReadAndDecipher(movie, buffer));
    benchmark::DoNotOptimize(buffer.get());
  }
  state.SetBytesProcessed(state.iterations() * (kMovieSize + 16));
}

BENCHMARK(BM_ReadGameMovie)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BM_ReadAndEvpDecipherReference)->Unit(benchmark::kMillisecond)->Repetitions(7);

const vintra::bench::RatioPair kReadMovieRatio{"ReadGameMovie", "BM_ReadGameMovie",
                                               "BM_ReadAndEvpDecipherReference"};

}  // namespace
