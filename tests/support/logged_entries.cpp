/*
 * Reads the log back for tests: it runs pending events, splits the file at CR LF and deciphers
 * each line by itself with the log key pair.
 */
#include "support/logged_entries.h"

#include <QCoreApplication>
#include <QFile>

#include "base/log.h"
#include "base/settings.h"
#include "codec/text_cipher.h"
#include "storage/log_file.h"

namespace vintra {

QStringList LoggedEntries() {
  QCoreApplication::processEvents();
  QFile file(LogFilePath());
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString lineEnd = QStringLiteral("\r\n");
  QStringList entries;
  for (const QString& line :
       QString::fromLatin1(file.readAll()).split(lineEnd, Qt::SkipEmptyParts)) {
    QString entry = DecryptText(line, Settings::instance().logPair());
    // This line end was enciphered with the entry, unlike the one that separates lines in the
    // file.
    if (entry.endsWith(lineEnd)) entry.chop(lineEnd.size());
    entries.append(entry);
  }
  return entries;
}

std::string JoinedLines(const QStringList& entries) {
  return entries.join(QLatin1Char('\n')).toStdString();
}

}  // namespace vintra
