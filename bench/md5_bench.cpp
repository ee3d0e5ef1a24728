// Md5File against a plain OpenSSL digest loop (open, read 1 MiB at a time, digest) over the same
// 256 MiB: eight files of 32 MiB in a temporary folder, read from the page cache on both sides.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "codec/md5.h"
#include "support/ratio.h"

namespace {

// One pass covers 8 files of 32 MiB, 256 MiB together. A chunk of 1 MiB means at least 32 reads
// with data per file in the reference loop, and a last one returning 0.
constexpr int kFileCount = 8;
constexpr qsizetype kFileSize = qsizetype{32} << 20;
constexpr std::size_t kReadChunk = std::size_t{1} << 20;

struct SampleFiles {
  QTemporaryDir folder;
  QStringList paths;
};

// The files are written on the first call and kept until the program ends, when the temporary
// folder removes itself with them. DigestAllFiles calls this before its timed loop, so the writing
// is not measured.
const SampleFiles& Files() {
  static const SampleFiles files = [] {
    SampleFiles made;
    QByteArray content(kFileSize, Qt::Uninitialized);
    for (int index = 0; index < kFileCount; ++index) {
      for (qsizetype i = 0; i < content.size(); ++i) {
        // The index shifts the pattern so that no two files are alike: byte 0 is 0 in the first
        // file and 1 in the second.
        content[i] = static_cast<char>((i * 131 + index) % 251);
      }
      const QString path = made.folder.filePath(QStringLiteral("sample%1.bin").arg(index));
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) std::abort();
      made.paths.append(path);
    }
    return made;
  }();
  return files;
}

// What Md5File does, written directly against the system calls and EVP.
QString ReferenceFileMd5(const QString& path) {
  const int descriptor = open(QFile::encodeName(path).constData(), O_RDONLY);
  if (descriptor < 0) std::abort();
  const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(kReadChunk);
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  EVP_DigestInit_ex(context, EVP_md5(), nullptr);
  ssize_t got = 0;
  while ((got = read(descriptor, buffer.get(), kReadChunk)) > 0) {
    // A read may return less than a full chunk, so only the bytes just read are digested.
    EVP_DigestUpdate(context, buffer.get(), static_cast<std::size_t>(got));
  }
  close(descriptor);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context, digest, &length);
  EVP_MD_CTX_free(context);
  // fromRawData only points at the local digest array; toHex makes a copy of its own before the
  // array goes. MD5's 16 bytes become 32 hex digits.
  return QString::fromLatin1(
      QByteArray::fromRawData(reinterpret_cast<const char*>(digest), length).toHex());
}

// The digest function is a template argument, so both sides run the very same loop over the same
// paths.
template <QString (*Digest)(const QString&)>
void DigestAllFiles(benchmark::State& state) {
  const SampleFiles& files = Files();
  for (auto _ : state) {
    for (const QString& path : files.paths) benchmark::DoNotOptimize(Digest(path));
  }
  state.SetBytesProcessed(state.iterations() * kFileCount * kFileSize);
}

void BM_Md5File(benchmark::State& state) { DigestAllFiles<vintra::Md5File>(state); }
void BM_OpenSslMd5FileReference(benchmark::State& state) {
  DigestAllFiles<ReferenceFileMd5>(state);
}

BENCHMARK(BM_Md5File)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_OpenSslMd5FileReference)->Unit(benchmark::kMillisecond)->Repetitions(5);

const vintra::bench::RatioPair kMd5FileRatio{"Md5File", "BM_Md5File", "BM_OpenSslMd5FileReference"};

}  // namespace
