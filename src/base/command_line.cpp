#include "base/command_line.h"

#include "base/locked_value.h"

namespace vintra {
namespace {

// The command line is written once at start-up and read from any thread; tests write it again.
LockedValue<QString>& StoredCommandLine() {
  static LockedValue<QString> commandLine;
  return commandLine;
}

}  // namespace

void SetRawCommandLine(const QStringList& arguments) {
  StoredCommandLine().Set(arguments.join(QLatin1Char(' ')));
}

QString RawCommandLine() { return StoredCommandLine().Get(); }

bool HasCmdSwitch(const QString& name, const QString& separator) {
  return RawCommandLine().contains(name + separator, Qt::CaseSensitive);
}

QString GetCmdSwitchValue(const QString& name, const QString& separator, QChar quote) {
  const QString commandLine = RawCommandLine();
  // The first occurrence of the bare name counts, even inside an earlier argument: callers test
  // HasCmdSwitch first, and a name that also appears in the program's path reads the wrong text.
  const qsizetype start = commandLine.indexOf(name, 0, Qt::CaseSensitive);
  if (start < 0) {
    return {};
  }
  const QString rest = commandLine.mid(start + name.size() + separator.size());
  if (rest.startsWith(quote)) {
    const qsizetype closing = rest.indexOf(quote, 1);
    return closing < 0 ? QString() : rest.mid(1, closing - 1);
  }
  const qsizetype blank = rest.indexOf(QLatin1Char(' '));
  return blank < 0 ? rest : rest.left(blank);
}

}  // namespace vintra
