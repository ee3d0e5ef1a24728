#pragma once

#include <QString>
#include <functional>

#include "base/format_text.h"

namespace vintra {

// Writes one entry to this run's log file: one enciphered line per entry, the write done on the
// UI thread in call order. With "-sdebug=" on the command line the entry is also echoed to
// standard output in UTF-8.
void VtLog(const QString& text);

// A formatted entry (see FormatText); the entry text ends with CR LF.
template <typename... Args>
void VtLogFormat(const QString& format, const Args&... arguments);

// Hands content to the installed file writer on the UI thread. Errors are swallowed: the entry is
// lost, nothing is reported. Until a writer is installed entries are only echoed.
void VtLogToFile(const QString& content);

// Stores one entry's content; it runs on the UI thread and must not raise.
using LogFileWriter = std::function<void(const QString& content)>;

// Sets the writer that every later entry goes to (the process installs this run's log file). Call
// on the UI thread.
void InstallLogFileWriter(LogFileWriter writer);

namespace detail {
// Writes an entry that already ends with CR LF: to the file, and echoed as it is.
void VtLogEntry(const QString& entry);
}  // namespace detail

template <typename... Args>
void VtLogFormat(const QString& format, const Args&... arguments) {
  detail::VtLogEntry(FormatText(format, arguments...) + QStringLiteral("\r\n"));
}

}  // namespace vintra
