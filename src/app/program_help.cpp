/*
 * Decides whether the command line asks only for help or version text, and builds that text for
 * the caller to print. The help ends with the exit codes taken from AutoExitCodeMeanings(), so
 * that list follows the table instead of being repeated here.
 */
#include "app/program_help.h"

#include "automation/auto_exit_code.h"
#include "base/client_version.h"

namespace vintra {

namespace {

QString HelpText() {
  QString text = QStringLiteral(
      "Usage: vintra [options]\n"
      "Vintra: the launcher and play assistant for Gunny.\n"
      "\n"
      "Options:\n"
      "  -h, --help         Displays help on commandline options.\n"
      "  -v, --version      Displays version information.\n"
      "  -sdebug=1          Logs the lines of the game's tool module.\n"
      "  -local=1           Plays the plain movie named by the setting game.developmentMovie.\n"
      "  -auto=\"COMMAND\"    Plays one account unattended. COMMAND is five fields separated\n"
      "                     by \"|\": user name, password, bag password, server id and note,\n"
      "                     each the hexadecimal UTF-8 bytes of its text. The note \"autoout\"\n"
      "                     plays automatically and ends the program with an exit code.\n"
      "\n"
      "Exit codes of -auto with the note \"autoout\":\n");
  for (const AutoExitCodeMeaning& meaning : AutoExitCodeMeanings()) {
    text += QStringLiteral("  %1  %2\n")
                .arg(static_cast<int>(meaning.code))
                .arg(QLatin1String(meaning.meaning));
  }
  return text;
}

}  // namespace

// Skips the first argument, the program's own name, and answers the first match: "vintra -v
// --help" gives the version. Arguments must match in full, so "--help=1" is passed over. An empty
// list gives no text.
std::optional<QString> ProgramInformationAskedFor(const QStringList& arguments) {
  for (const QString& argument : arguments.mid(1)) {
    if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) return HelpText();
    if (argument == QLatin1String("--version") || argument == QLatin1String("-v")) {
      return QStringLiteral("Vintra %1\n").arg(QLatin1String(kClientVersion));
    }
  }
  return std::nullopt;
}

}  // namespace vintra
