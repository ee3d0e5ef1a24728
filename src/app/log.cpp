#include "app/log.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <exception>
#include <mutex>

#include "app/command_line.h"
#include "platform/os_services.h"
#include "platform/session_id.h"
#include "platform/settings.h"
#include "platform/threads.h"
#include "storage/text_cipher.h"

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

// Appends one enciphered line to the log file. Logging must never disturb the program, so any
// failure drops the entry.
void AppendToLogFile(const QString& content) {
  try {
    if (!QDir().mkpath(osServices().dataFolder())) {
      return;
    }
    QFile file(LogFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
      return;
    }
    file.write(
        (EncryptText(content, Settings::instance().logPair()) + QStringLiteral("\r\n")).toLatin1());
  } catch (const std::exception&) {
  }
}

}  // namespace

void VtLog(const QString& text) {
  VtLogToFile(text);
  EchoWhenDebugging(text + QStringLiteral("\r\n"));
}

void VtLogToFile(const QString& content) {
  runOnUi([content] { AppendToLogFile(content); });
}

QString LogFilePath() {
  return osServices().dataFolder() + QStringLiteral("/logs-") + SessionId() +
         QStringLiteral(".txt");
}

namespace detail {

void VtLogEntry(const QString& entry) {
  VtLogToFile(entry);
  EchoWhenDebugging(entry);
}

}  // namespace detail

}  // namespace vintra
