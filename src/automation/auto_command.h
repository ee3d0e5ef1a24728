#pragma once

#include <QString>

namespace vintra {

// One unattended start for one account, as the -auto switch carries it: five fields separated by
// "|" (user name, password, bag password, server id, note), each the UTF-8 bytes of its text as
// hexadecimal pairs.
struct AutoCommand {
  QString Username;
  QString Password;
  QString BagPwd;
  QString ServerId;
  QString Note;
  bool operator==(const AutoCommand&) const = default;
};

// Decodes the switch value. The split is strict (no trimming; a trailing "|" adds an empty field),
// fields after the fifth are ignored, and a digit left over at the end of a field is ignored.
// Fewer than five fields, or a field with a pair that is not hexadecimal, raise Error.
AutoCommand ParseAutoCommand(const QString& value);

// Whether the note asks for automatic mode: "autoout" in any letter case.
bool IsAutomaticNote(const QString& note);

}  // namespace vintra
