#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "base/cipher_pair.h"
#include "base/error.h"
#include "codec/ascii_json.h"
#include "storage/account_config.h"
#include "storage/enciphered_file.h"
#include "storage/tool_config.h"

// The files Vintra keeps, as they may come back after a crash, a disk fault or someone's editing:
// the enciphered line, the data file's JSON and an account file's JSON. Any bytes must read or
// raise the system's Error. What was read must write out and read back the same, and a text
// written to a file must read back from it.
namespace {

using vintra::Json;

const vintra::CipherPair kPair{QByteArray(32, '\x3c'), QByteArray(16, '\x0d')};

// The device id is kept beside the data: the run gets a folder of its own, in memory where there
// is such a file system, as every save is flushed to disk and that would slow the run a hundredfold.
QTemporaryDir& DataHome() {
  static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                  ? QStringLiteral("/dev/shm/vintra-fuzz-XXXXXX")
                                  : QDir::tempPath() + QStringLiteral("/vintra-fuzz-XXXXXX"));
  return folder;
}

QString FilePath() { return DataHome().filePath(QStringLiteral("file.vt")); }

void CheckEncipheredFile(const QByteArray& bytes) {
  {
    QFile file(FilePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
  }
  try {
    vintra::ReadEncipheredFile(FilePath(), kPair);
  } catch (const vintra::Error&) {
  }
  const QString text = QString::fromUtf8(bytes);
  vintra::WriteEncipheredFile(FilePath(), text, kPair);
  const std::optional<QString> reread = vintra::ReadEncipheredFile(FilePath(), kPair);
  if (reread.value_or(QString()) != text) __builtin_trap();
}

template <typename Config>
void CheckRoundTrip(const QString& text) {
  std::shared_ptr<Config> read;
  try {
    read = Config::FromJsonText(text);
  } catch (const vintra::JsonParseError&) {
    return;
  } catch (const vintra::JsonLookupError&) {
    return;
  }
  const Json written = read->ToJson();
  const auto reread = Config::FromJsonText(QString::fromStdString(vintra::WriteAsciiJson(written)));
  if (reread->ToJson() != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!DataHome().isValid()) std::abort();
  qputenv("XDG_DATA_HOME", DataHome().path().toUtf8());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  CheckEncipheredFile(bytes);
  const QString text = QString::fromUtf8(bytes);
  CheckRoundTrip<vintra::TAccountConfig>(text);
  CheckRoundTrip<vintra::TToolConfig>(text);
  return 0;
}
