/*
 * Declares the functions the command table points at; each gets only the arguments after the
 * command name and returns the process exit code, so the signatures must match CliCommand::run.
 */
#pragma once

#include "cli_command.h"

namespace vintra::cli {

int RunLog(const QStringList& arguments, CliOutput& output);
int RunData(const QStringList& arguments, CliOutput& output);
int RunAccount(const QStringList& arguments, CliOutput& output);
int RunMd5(const QStringList& arguments, CliOutput& output);
int RunPacket(const QStringList& arguments, CliOutput& output);
int RunSettings(const QStringList& arguments, CliOutput& output);
int RunResources(const QStringList& arguments, CliOutput& output);
int RunEncryptMovie(const QStringList& arguments, CliOutput& output);

}  // namespace vintra::cli
