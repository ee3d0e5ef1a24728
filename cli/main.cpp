/*
 * Picks a subcommand by the first argument and turns its result into the exit code. Results and
 * complaints go through two separate streams, so output can be piped without error text in it.
 * Errors of the vintra::Error family thrown by a command end here as one message and a failure
 * code.
 */
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

#include "base/command_line.h"
#include "base/error.h"
#include "cli_command.h"

namespace {

using vintra::cli::AllCommands;
using vintra::cli::CliCommand;
using vintra::cli::CliOutput;

void PrintUsage(QTextStream& stream) {
  stream << "vintra-cli: Vintra's support and admin tool\n\n"
         << "usage: vintra-cli COMMAND [ARGUMENTS]\n\n";
  for (const CliCommand& command : AllCommands()) {
    const QString line =
        QStringLiteral("%1 %2").arg(QLatin1String(command.name), QLatin1String(command.usage));
    // Padding to 24 columns aligns the summaries; a longer entry is not cut, it only pushes its
    // summary right.
    stream << "  " << line.leftJustified(24) << "  " << command.summary << '\n';
  }
  stream << "  " << QStringLiteral("--help").leftJustified(24) << "  show this text\n";
}

const CliCommand* FindCommand(const QString& name) {
  for (const CliCommand& command : AllCommands()) {
    if (name == QLatin1String(command.name)) return &command;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  vintra::SetRawCommandLine(arguments);

  QTextStream out(stdout);
  QTextStream err(stderr);
  CliOutput output{out, err};

  if (arguments.size() >= 2 && arguments[1] == QLatin1String("--help")) {
    PrintUsage(out);
    return vintra::cli::kExitOk;
  }
  const CliCommand* command = arguments.size() >= 2 ? FindCommand(arguments[1]) : nullptr;
  if (command == nullptr) {
    // With no command at all there is no name to complain about, so only the usage text appears.
    if (arguments.size() >= 2) err << "vintra-cli: unknown command '" << arguments[1] << "'\n\n";
    PrintUsage(err);
    return vintra::cli::kExitUsage;
  }
  try {
    // Drops the program name and the command name.
    return command->run(arguments.mid(2), output);
  } catch (const vintra::Error& error) {
    err << "vintra-cli " << command->name << ": " << error.message() << '\n';
    return vintra::cli::kExitFailure;
  }
}
