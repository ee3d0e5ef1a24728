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

}  // namespace vintra::test
