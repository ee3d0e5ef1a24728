#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vintra {

// What `vintra --help` (or -h) and `vintra --version` (or -v) print, in the manner of Qt's
// command-line programs; nothing for any other command line, which starts the program. The
// program's own switches (-auto=, -sdebug=, -local=) are read elsewhere, unchanged.
std::optional<QString> ProgramInformationAskedFor(const QStringList& arguments);

}  // namespace vintra
