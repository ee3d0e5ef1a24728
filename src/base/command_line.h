#pragma once

#include <QString>
#include <QStringList>

namespace vintra {

// The raw command line: on Linux the program's arguments joined by single spaces exactly as
// received, program path first. Set once at start-up, before other threads run.
void SetRawCommandLine(const QStringList& arguments);
QString RawCommandLine();

// True when name + separator occurs anywhere in the raw command line (case-sensitive).
bool HasCmdSwitch(const QString& name, const QString& separator);

// The text after the first occurrence of name + separator: up to the closing quote when it starts
// with the quote character (empty when none closes it), otherwise up to the next blank or the end.
QString GetCmdSwitchValue(const QString& name, const QString& separator, QChar quote);

}  // namespace vintra
