/*
 * Runs the command-line program as a child process and collects its exit code and both output
 * streams.
 */
#include "support/cli_runner.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace vintra::test {

CliRun RunVintraCli(const QStringList& arguments, const QByteArray& input) {
  QProcess process;
  process.start(QStringLiteral(VINTRA_CLI_PATH), arguments);
  process.write(input);
  // Marks the end of input; a child reading standard input to its end would otherwise keep
  // waiting.
  process.closeWriteChannel();
  EXPECT_TRUE(process.waitForFinished(30000)) << arguments.join(u' ').toStdString();
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace vintra::test
