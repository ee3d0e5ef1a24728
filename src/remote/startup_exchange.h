#pragma once

#include <QString>
#include <string>
#include <variant>

#include "codec/service_envelope.h"
#include "remote/remote_resource_manager.h"
#include "storage/resource_manager.h"

namespace vintra {

// How the start-up exchange ended; exactly one per run.
struct StartupGoOn {
  bool operator==(const StartupGoOn&) const = default;
};
// The service names a newer client than this one: start-up ends with the update prompt.
struct StartupUpdateRequired {
  bool operator==(const StartupUpdateRequired&) const = default;
};
// Start-up cannot go on; the error's type name and message, for the log entry, and whether the
// service could not be reached at all (no connection, TLS, time-out) rather than answered badly.
struct StartupFailure {
  std::string typeName;
  QString message;
  bool unreachable = false;
  bool operator==(const StartupFailure&) const = default;
};
using StartupOutcome = std::variant<StartupGoOn, StartupUpdateRequired, StartupFailure>;

// The client versions the service may name as the newest one and still let this client run.
bool IsAcceptedClientVersion(const std::string& newestVersion);

// The "/api/setup" envelope: checksum over the user name, the device id and this run's session
// id; body deviceId, deviceUsername, sessionId, version. Without a device id, this machine's.
ServiceEnvelope SetupEnvelope();
ServiceEnvelope SetupEnvelope(const QString& deviceId);

// The start-up exchange with Vintra's service, run on a pool task while the splash shows:
//  1. posts the setup envelope and deciphers the answer under the start-up answer pair;
//  2. stores its `settings` as "SysConf" and, when `urls` is an object, takes the admin contact
//     address and both user agents from it (all three required);
//  3. reads the service session (`session`: key, resources, ui, api, dashboard), all required;
//  4. applies the version rule: the newest version the service names must be accepted, compared
//     exactly, else the outcome is UpdateRequired and nothing more happens;
//  5. logs "csdscsdc", loads the data file, and resets and saves it when it belongs to another
//     device; data of one of this machine's former device ids is kept instead, takes the new id,
//     and what the service keeps for the former id moves to the new key (MoveServiceData);
//  6. establishes the session: the key and dashboard values on `remote`, the resource list and
//     the ui and api objects on `resources`, then starts the game resource update.
// The session is read before the version rule, so a malformed answer is a failure whatever
// version it names, but put in place only once start-up goes on: an update prompt ends the run,
// and no download should start for a client about to be replaced.
// Any error in these steps, Load and ResetData included, ends the exchange as a failure.
StartupOutcome RunStartupExchange(TResourceManager& resources, TRemoteResourceManager& remote);
// The same on the process's instances.
StartupOutcome RunStartupExchange();

}  // namespace vintra
