/*
 * Ties each subcommand's name and help texts to the function that runs it. The help text lists the
 * rows in this order and the lookup scans them by name, so a row here is what makes a command
 * reachable.
 */
#include <array>

#include "commands.h"

namespace vintra::cli {

std::span<const CliCommand> AllCommands() {
  // Static storage is required: the returned span, and pointers callers take to its rows, outlive
  // this call.
  static constexpr std::array kCommands{
      CliCommand{"log", "FILE", "print a log file deciphered, one entry per line", RunLog},
      CliCommand{"data", "FILE", "print the JSON of a data file (Data.vt)", RunData},
      CliCommand{"account", "FILE", "print the JSON of an account file", RunAccount},
      CliCommand{"md5", "FILE...", "print the MD5 digest of each file", RunMd5},
      CliCommand{"packet", "", "read a Flash call request on standard input, print its parts",
                 RunPacket},
      CliCommand{"settings", "", "list the names of the settings that can be overridden",
                 RunSettings},
      CliCommand{"resources", "DIR BASEURL",
                 "print the resource list (names, MD5 digests, addresses) of a folder",
                 RunResources},
      CliCommand{"encrypt-movie", "PLAIN OUT",
                 "encipher a plain movie into the game movie format (proxyv2.bin)",
                 RunEncryptMovie},
  };
  return kCommands;
}

}  // namespace vintra::cli
