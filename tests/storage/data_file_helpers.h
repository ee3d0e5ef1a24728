#pragma once

#include <QByteArray>
#include <QString>

namespace vintra::test {

// Raw file access for the tests of Vintra's own files.
void WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);
// One line as Vintra writes it: the text enciphered under the data pair, then CR LF.
QByteArray EncipheredLine(const QString& text);
// The JSON object in the first line of a file that Vintra wrote.
QString DecipheredFirstLine(const QString& path);

// Runs vintra-cli with the arguments; its exit code and standard output.
struct CliResult {
  int exitCode;
  QString out;
};
CliResult RunVintraCli(const QStringList& arguments);

}  // namespace vintra::test
