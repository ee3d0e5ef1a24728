#include "codec/md5.h"

#include <openssl/evp.h>

#include <QFile>
#include <QFileInfo>
#include <memory>

#include "base/error.h"

namespace vintra {

namespace {

// Large reads keep the per-call cost of the device and the digest small next to the hashing.
constexpr qint64 kReadChunk = qint64{1} << 20;

class Md5Digest {
 public:
  Md5Digest() : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_md5(), nullptr) != 1) {
      throw CryptoError(QStringLiteral("The MD5 digest could not be set up"));
    }
  }

  void Add(const char* bytes, qint64 length) {
    if (EVP_DigestUpdate(context_.get(), bytes, static_cast<std::size_t>(length)) != 1) {
      throw CryptoError(QStringLiteral("The MD5 digest failed"));
    }
  }

  QString LowerHexResult() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context_.get(), digest, &length) != 1) {
      throw CryptoError(QStringLiteral("The MD5 digest failed"));
    }
    return QString::fromLatin1(
        QByteArray::fromRawData(reinterpret_cast<const char*>(digest), length).toHex());
  }

 private:
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context_;
};

}  // namespace

QString Md5Text(const QString& text) { return Md5Bytes(text.toUtf8()); }

QString Md5Bytes(const QByteArray& bytes) {
  Md5Digest digest;
  digest.Add(bytes.constData(), bytes.size());
  return digest.LowerHexResult();
}

QString Md5Stream(QIODevice& stream) {
  const auto buffer = std::make_unique_for_overwrite<char[]>(kReadChunk);
  Md5Digest digest;
  for (;;) {
    const qint64 got = stream.read(buffer.get(), kReadChunk);
    if (got < 0) {
      throw FileError(QStringLiteral("Reading failed: %1").arg(stream.errorString()));
    }
    if (got == 0) break;
    digest.Add(buffer.get(), got);
  }
  return digest.LowerHexResult();
}

// Linux has no share modes: other programs may still write the file while it is read.
QString Md5File(const QString& path) {
  if (!QFileInfo::exists(path)) return QString::fromLatin1(kMd5FileNotFound);
  // Unbuffered: each read goes straight from the file into our large buffer.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    throw FileError(QStringLiteral("Cannot open %1 for reading: %2").arg(path, file.errorString()));
  }
  return Md5Stream(file);
}

}  // namespace vintra
