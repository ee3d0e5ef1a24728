#pragma once

#include <QStringList>
#include <ostream>

namespace vintra::service {

// `vintra-service admin [--data DIR] COMMAND ARGUMENTS`: changes the service's configuration in
// its database (a running service sees the change on its next request). Commands:
//   show                                  the settings, urls and dashboard values in effect
//   set-setting NAME VALUE | remove-setting NAME
//   set-url NAME VALUE                    NAME: FacebookAdmin, UserAgent or Zing_User_Agent
//   set-dashboard NAME VALUE              NAME: title, notice or accountLimit (a whole number)
//   add-server ID NAME [--maintenance] | remove-server ID | list-servers
//   server-maintenance ID on|off
//   sandbox-account NAME PASSWORD | sandbox-account-remove NAME | list-sandbox-accounts
//   help
// Listings are one entry per line, fields separated by tabs. Returns the exit status; raises
// UsageError for a wrong command line.
int RunAdminCommand(const QStringList& arguments, std::ostream& out);

}  // namespace vintra::service
