#pragma once

#include <QString>
#include <optional>

namespace vintra::service {

// What is wrong with a database address given to the service, or nothing when it is a libpq
// connection string that the service may use: a "postgresql://" (or "postgres://") address, or
// "key=value" settings such as "host=/run/postgresql dbname=vintra" or "service=vintra". A
// password in it is refused, since the command lines of a machine's processes are open to all
// its users: it belongs in a password file (libpq's ~/.pgpass, PGPASSFILE or passfile=...).
// Nothing is connected to.
std::optional<QString> PostgresAddressRefusal(const QString& address);

}  // namespace vintra::service
