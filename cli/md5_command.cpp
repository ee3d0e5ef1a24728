#include "codec/md5.h"
#include "commands.h"

namespace vintra::cli {

// Prints "<digest>  <path>" per file, as md5sum does; a missing file is reported and skipped.
int RunMd5(const QStringList& arguments, CliOutput& output) {
  if (arguments.isEmpty()) {
    output.err << "usage: vintra-cli md5 FILE...\n";
    return kExitUsage;
  }
  int exitCode = kExitOk;
  for (const QString& path : arguments) {
    const QString digest = Md5File(path);
    if (digest == QLatin1String(kMd5FileNotFound)) {
      output.err << "no such file: " << path << '\n';
      exitCode = kExitFailure;
      continue;
    }
    output.out << digest << "  " << path << '\n';
  }
  return exitCode;
}

}  // namespace vintra::cli
