#pragma once

#include <QString>

#include "app/format_text.h"

namespace vintra {

// Writes one entry to this run's log file: one enciphered line per entry, the write done on the
// UI thread in call order. With "-sdebug=" on the command line the entry is also echoed to
// standard output in UTF-8.
void VtLog(const QString& text);

// A formatted entry (see FormatText); the entry text ends with CR LF.
template <typename... Args>
void VtLogFormat(const QString& format, const Args&... arguments);

// Hands content to the file writer. Errors are swallowed: the entry is lost, nothing is reported.
void VtLogToFile(const QString& content);

// The log file of this run: <data folder>/logs-<session id>.txt.
QString LogFilePath();

namespace detail {
// Writes an entry that already ends with CR LF: to the file, and echoed as it is.
void VtLogEntry(const QString& entry);
}  // namespace detail

template <typename... Args>
void VtLogFormat(const QString& format, const Args&... arguments) {
  detail::VtLogEntry(FormatText(format, arguments...) + QStringLiteral("\r\n"));
}

}  // namespace vintra
