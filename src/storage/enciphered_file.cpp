#include "storage/enciphered_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "base/error.h"
#include "codec/text_cipher.h"

namespace vintra {

std::optional<QString> ReadEncipheredFile(const QString& path, const CipherPair& pair) {
  QFile file(path);
  if (!file.exists()) return std::nullopt;
  if (!file.open(QIODevice::ReadOnly)) {
    throw FileError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
  }
  // A line ends at CR, LF or CR LF.
  QByteArray line = file.readLine();
  const qsizetype end = line.indexOf('\r');
  line.truncate(end >= 0 ? end : line.size());
  if (line.endsWith('\n')) line.chop(1);
  if (line.isEmpty()) return std::nullopt;
  return DecryptText(QString::fromLatin1(line), pair);
}

void WriteEncipheredFile(const QString& path, const QString& text, const CipherPair& pair) {
  const QByteArray content = EncryptText(text, pair).toLatin1() + QByteArrayLiteral("\r\n");
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    throw FileError(QStringLiteral("Cannot create the folder %1").arg(folder));
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
    throw FileError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
  }
}

}  // namespace vintra
