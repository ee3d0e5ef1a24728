// Commands that decipher the files Vintra writes for itself: each line is one Base64 text
// enciphered under a fixed pair.
#include <QFile>
#include <QFileInfo>

#include "base/error.h"
#include "base/settings.h"
#include "codec/json_lookup.h"
#include "codec/text_cipher.h"
#include "commands.h"
#include "storage/enciphered_file.h"

namespace vintra::cli {

namespace {

QList<QByteArray> ReadLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw FileError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
  }
  QList<QByteArray> lines = file.readAll().split('\n');
  // Lines ending in CR LF leave the CR behind after the split, and it is not part of the Base64
  // text.
  for (QByteArray& line : lines) {
    if (line.endsWith('\r')) line.chop(1);
  }
  // A final newline makes split yield one empty piece too many: "a\nb\n" gives "a", "b" and "".
  // Only that last piece goes, so blank lines further up still count and line numbers match the
  // file. An empty file ends up with no lines.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

bool TakeOnePath(const QStringList& arguments, CliOutput& output, const char* command) {
  if (arguments.size() == 1) return true;
  output.err << "usage: vintra-cli " << command << " FILE\n";
  return false;
}

// Data and account files keep their whole content in the first line; later lines are ignored.
int PrintJsonFile(const QStringList& arguments, CliOutput& output, const char* command) {
  if (!TakeOnePath(arguments, output, command)) return kExitUsage;
  const QString& path = arguments[0];
  // Checked first so that a wrong path gets its own message, apart from the one for a file without
  // content.
  if (!QFileInfo::exists(path)) throw FileError(QStringLiteral("no such file: %1").arg(path));
  const std::optional<QString> text = ReadEncipheredFile(path, Settings::instance().dataPair());
  if (!text) throw FileError(QStringLiteral("%1 is empty").arg(path));
  const Json json = ParseJson(text->toStdString());
  output.out << QString::fromStdString(json.dump(2)) << '\n';
  return kExitOk;
}

}  // namespace

int RunLog(const QStringList& arguments, CliOutput& output) {
  if (!TakeOnePath(arguments, output, "log")) return kExitUsage;
  const CipherPair pair = Settings::instance().logPair();
  int unreadable = 0;
  int lineNumber = 0;
  for (const QByteArray& line : ReadLines(arguments[0])) {
    ++lineNumber;
    // The try sits inside the loop so that one damaged line does not hide the entries after it.
    // Its number, counted from 1, goes to the error stream, and the exit code reports failure
    // after the whole file has been printed.
    try {
      QString entry = DecryptText(QString::fromLatin1(line), pair);
      // An entry may carry its own line end inside the enciphered text; without this cut the
      // output would show a blank line after it.
      if (entry.endsWith(QLatin1String("\r\n"))) entry.chop(2);
      output.out << entry << '\n';
    } catch (const Error& error) {
      ++unreadable;
      output.err << "line " << lineNumber << " is unreadable: " << error.message() << '\n';
    }
  }
  return unreadable == 0 ? kExitOk : kExitFailure;
}

int RunData(const QStringList& arguments, CliOutput& output) {
  return PrintJsonFile(arguments, output, "data");
}

int RunAccount(const QStringList& arguments, CliOutput& output) {
  return PrintJsonFile(arguments, output, "account");
}

}  // namespace vintra::cli
