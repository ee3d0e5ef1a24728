/*
 * Runs the service program as a child process and learns about it from its output alone. The
 * output goes to a file in a folder of the object's own, and each question rereads that file from
 * its start, so a line can be asked for long after it was printed.
 */
#include "service/service_program.h"

#include <signal.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

namespace vintra::service::test {

namespace {

constexpr int kWaitMs = 20000;
constexpr int kPollMs = 20;

}  // namespace

ServiceProgram::ServiceProgram(const QString& dataFolder, const QStringList& moreArguments) {
  process_.setProgram(QStringLiteral(VINTRA_SERVICE_PATH));
  process_.setArguments(QStringList{"--port", "0", "--data", dataFolder} + moreArguments);
  process_.setStandardOutputFile(folder_.filePath(QStringLiteral("output")));
  process_.start();
  origin_ = waitFor(QStringLiteral("listening (https://127\\.0\\.0\\.1:\\d+)\n"));
}

ServiceProgram::~ServiceProgram() {
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    process_.waitForFinished(kWaitMs);
  }
}

QString ServiceProgram::waitFor(const QString& pattern) {
  const QRegularExpression line(pattern);
  const QDeadlineTimer deadline(kWaitMs);
  for (;;) {
    const QRegularExpressionMatch match = line.match(output());
    // QProcess notices the end inside waitForFinished below, so once the state is NotRunning, the
    // output just read is complete. Without a match the captured group is empty, which is how
    // callers learn of a failure.
    if (match.hasMatch() || deadline.hasExpired() || process_.state() == QProcess::NotRunning) {
      return match.captured(1);
    }
    process_.waitForFinished(kPollMs);
  }
}

QString ServiceProgram::printedFingerprint() const {
  return QRegularExpression(QStringLiteral("certificate sha256 ([0-9a-f]{64})\n"))
      .match(output())
      .captured(1);
}

QString ServiceProgram::stopWith(int signal) {
  ::kill(static_cast<pid_t>(process_.processId()), signal);
  process_.waitForFinished(kWaitMs);
  return output();
}

QString ServiceProgram::output() const {
  QFile file(folder_.filePath(QStringLiteral("output")));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace vintra::service::test
