#pragma once

#include <QStringList>
#include <QTextStream>
#include <span>

namespace vintra::cli {

// Where a command writes: its results to out, its complaints to err.
struct CliOutput {
  QTextStream& out;
  QTextStream& err;
};

// One subcommand of vintra-cli. run returns the process exit code.
struct CliCommand {
  const char* name;
  const char* usage;  // arguments, for the help text
  const char* summary;
  int (*run)(const QStringList& arguments, CliOutput& output);
};

// Exit codes shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // input that cannot be read or understood
inline constexpr int kExitUsage = 2;    // wrong arguments

std::span<const CliCommand> AllCommands();

}  // namespace vintra::cli
