// Makes the game movie file that the launcher deciphers and plays: a plain movie enciphered under
// the movie pair, as the resource folder of a self-hosted service hands it out.
#include <QFile>
#include <QSaveFile>

#include "base/error.h"
#include "base/settings.h"
#include "codec/text_cipher.h"
#include "commands.h"

namespace vintra::cli {

namespace {

QByteArray ReadWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw FileError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
  }
  return file.readAll();
}

// The bytes go to a temporary file next to the target, renamed over it once complete, so a
// build that stops midway never leaves a cut movie behind.
void ReplaceFile(const QString& path, const QByteArray& content) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
    throw FileError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
  }
}

}  // namespace

int RunEncryptMovie(const QStringList& arguments, CliOutput& output) {
  if (arguments.size() != 2) {
    output.err << "usage: vintra-cli encrypt-movie PLAIN OUT\n";
    return kExitUsage;
  }
  const CipherPair pair = Settings::instance().moviePair();
  ReplaceFile(arguments[1], EncryptBytes(ReadWholeFile(arguments[0]), pair.key, pair.vector));
  return kExitOk;
}

}  // namespace vintra::cli
