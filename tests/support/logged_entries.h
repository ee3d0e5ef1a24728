#pragma once

#include <QStringList>
#include <string>

namespace vintra {

// The entries of this run's log file (LogFilePath()), deciphered, in order, each without a
// trailing CR LF. Log steps still queued for the UI thread are run first. No file gives no entries.
QStringList LoggedEntries();

// The entries one per line, for comparisons whose failures print readably.
std::string JoinedLines(const QStringList& entries);

}  // namespace vintra
