#pragma once

#include <QByteArray>
#include <QString>

namespace vintra::test {

// One line as Vintra writes it: the text enciphered under the data pair, then CR LF.
QByteArray EncipheredLine(const QString& text);
// The JSON object in the first line of a file that Vintra wrote.
QString DecipheredFirstLine(const QString& path);

}  // namespace vintra::test
