#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vintra::test {

// What a run of vintra-cli gave back.
struct CliRun {
  int exitCode;
  QString out;
  QString err;
};

// Runs the built vintra-cli with the arguments, feeding it the input on standard input.
CliRun RunVintraCli(const QStringList& arguments, const QByteArray& input = {});

}  // namespace vintra::test
