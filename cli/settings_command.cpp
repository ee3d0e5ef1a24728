#include "base/settings.h"
#include "commands.h"

namespace vintra::cli {

// Lists the setting names only: values include keys, which are never printed.
int RunSettings(const QStringList& arguments, CliOutput& output) {
  if (!arguments.isEmpty()) {
    output.err << "usage: vintra-cli settings\n";
    return kExitUsage;
  }
  for (const QString& name : Settings::names()) {
    output.out << name << '\n';
  }
  return kExitOk;
}

}  // namespace vintra::cli
