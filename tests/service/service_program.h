#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vintra::service::test {

// The vintra-service program started on a free port of 127.0.0.1, up to its "listening" line; it
// is killed when the object goes away, unless stopped before. Its output goes to a file, so that
// however much it logs, it never waits for a reader.
//   ServiceProgram program(dataFolder, {"--database", address});
//   TlsTrust::pin(program.origin(), program.printedFingerprint());
class ServiceProgram {
 public:
  explicit ServiceProgram(const QString& dataFolder, const QStringList& moreArguments = {});
  ~ServiceProgram();
  ServiceProgram(const ServiceProgram&) = delete;
  ServiceProgram& operator=(const ServiceProgram&) = delete;

  // Reads the output until it matches the pattern; gives the first captured group (empty when
  // the program ended, or 20 s went by, first).
  QString waitFor(const QString& pattern);

  // "https://127.0.0.1:PORT"; empty when the program did not start.
  QString origin() const { return origin_; }
  QString printedFingerprint() const;

  // Sends the signal and waits for the end, 20 s at most; gives the whole output.
  QString stopWith(int signal);
  int exitCode() const { return process_.exitCode(); }
  QProcess::ExitStatus exitStatus() const { return process_.exitStatus(); }

 private:
  QString output() const;

  QTemporaryDir folder_;  // of the output file
  QProcess process_;
  QString origin_;
};

}  // namespace vintra::service::test
