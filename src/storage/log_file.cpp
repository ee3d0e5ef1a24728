#include "storage/log_file.h"

#include <QFile>
#include <exception>

#include "base/log.h"
#include "base/owner_only_file.h"
#include "base/session_id.h"
#include "base/settings.h"
#include "codec/text_cipher.h"
#include "ports/os_services.h"
#include "storage/data_paths.h"

namespace vintra {
namespace {

// Appends one enciphered line to the log file. Logging must never disturb the program, so any
// failure drops the entry.
void AppendToLogFile(const QString& content) {
  try {
    if (!MakeOwnerOnlyFolder(osServices().dataFolder())) {
      return;
    }
    QFile file(LogFilePath());
    if (!OpenOwnerOnlyForAppend(file)) {
      return;
    }
    file.write(
        (EncryptText(content, Settings::instance().logPair()) + QStringLiteral("\r\n")).toLatin1());
  } catch (const std::exception&) {
  }
}

}  // namespace

QString LogFilePath() { return osServices().dataFolder() + u'/' + LogFileName(SessionId()); }

void InstallLogFile() { InstallLogFileWriter(AppendToLogFile); }

}  // namespace vintra
