#include "base/log.h"

#include <cstdio>
#include <mutex>

#include "base/command_line.h"
#include "base/threads.h"

namespace vintra {
namespace {

// Writes the entry to standard output at once, on the calling thread. The lock keeps the bytes of
// entries from two threads from mixing.
void EchoWhenDebugging(const QString& entry) {
  if (!HasCmdSwitch(QStringLiteral("-sdebug"), QStringLiteral("="))) {
    return;
  }
  static std::mutex echoLock;
  const QByteArray bytes = entry.toUtf8();
  const std::lock_guard guard(echoLock);
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
  std::fflush(stdout);
}

// The writer is read on the UI thread only, where every write step runs.
LogFileWriter& installedWriter() {
  static LogFileWriter writer;
  return writer;
}

}  // namespace

void VtLog(const QString& text) {
  VtLogToFile(text);
  EchoWhenDebugging(text + QStringLiteral("\r\n"));
}

void VtLogToFile(const QString& content) {
  runOnUi([content] {
    if (const LogFileWriter& writer = installedWriter()) writer(content);
  });
}

void InstallLogFileWriter(LogFileWriter writer) { installedWriter() = std::move(writer); }

namespace detail {

void VtLogEntry(const QString& entry) {
  VtLogToFile(entry);
  EchoWhenDebugging(entry);
}

}  // namespace detail

}  // namespace vintra
