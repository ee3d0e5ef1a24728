#include "storage/game_movie.h"

#include <QFile>
#include <utility>

#include "base/error.h"
#include "codec/text_cipher.h"

namespace vintra {
namespace {

[[noreturn]] void RaiseUnreadable(const QString& path, const QString& reason) {
  throw FileError(QStringLiteral("Cannot read the game movie %1: %2").arg(path, reason));
}

// The whole file in one buffer of its own size. Unbuffered, so the bytes go from the file
// straight into that buffer with no copy through a read buffer on the way.
QByteArray ReadWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    RaiseUnreadable(path, file.errorString());
  }
  QByteArray bytes(file.size(), Qt::Uninitialized);
  qsizetype done = 0;
  while (done < bytes.size()) {
    const qint64 read = file.read(bytes.data() + done, bytes.size() - done);
    if (read < 0) RaiseUnreadable(path, file.errorString());
    if (read == 0) RaiseUnreadable(path, QStringLiteral("the file became shorter while read"));
    done += read;
  }
  return bytes;
}

}  // namespace

QByteArray ReadGameMovie(const QString& path, const CipherPair& movieKey) {
  QByteArray bytes = ReadWholeFile(path);
  // Cipher text with PKCS#7 padding always holds at least the block of padding.
  if (bytes.isEmpty()) {
    throw CryptoError(QStringLiteral("The game movie %1 is empty, not cipher text").arg(path));
  }
  return DecryptBytes(std::move(bytes), movieKey.key, movieKey.vector);
}

QByteArray ReadPlainMovie(const QString& path) { return ReadWholeFile(path); }

}  // namespace vintra
