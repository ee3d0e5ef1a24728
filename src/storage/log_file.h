#pragma once

#include <QString>

namespace vintra {

// The log file of this run: <data folder>/logs-<session id>.txt.
QString LogFilePath();

// Sends every later log entry to this run's log file, one enciphered line plus CR LF each. The
// file is owner-only (owner_only_file.h).
void InstallLogFile();

}  // namespace vintra
