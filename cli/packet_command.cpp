/*
 * Shows what a Flash call request holds by handing the whole input to the packet parser and
 * printing the parts it returns.
 */
#include <QFile>

#include "codec/flash_packet.h"
#include "commands.h"

namespace vintra::cli {

// Reads one ExternalInterface request from standard input and prints its name and arguments.
int RunPacket(const QStringList& arguments, CliOutput& output) {
  if (!arguments.isEmpty()) {
    output.err << "usage: vintra-cli packet < REQUEST\n";
    return kExitUsage;
  }
  QFile input;
  if (!input.open(stdin, QIODevice::ReadOnly)) {
    output.err << "cannot read standard input\n";
    return kExitFailure;
  }
  // Reads to the end of input, so at a terminal nothing is printed until the input is closed.
  const TFlashPacket packet = TFlashPacket::FromXML(QString::fromUtf8(input.readAll()));
  output.out << "name: " << packet.InvokeName << '\n';
  int position = 0;
  for (const TFlashPacket::Argument& argument : packet.arguments) {
    // Incremented before printing, so numbering starts at 1.
    output.out << "argument " << ++position << " (" << argument.Key << "): " << argument.Value
               << '\n';
  }
  return kExitOk;
}

}  // namespace vintra::cli
