#pragma once

#include <QString>
#include <QStringList>
#include <chrono>

namespace vintra::service {

// How `vintra-service` runs:
//   --address A            address to listen on (default 127.0.0.1)
//   --port N               port to listen on (default 8443; 0 picks a free one)
//   --data DIR             data folder: database and certificate (default DefaultDataFolder())
//   --database ADDRESS     a PostgreSQL database (postgresql://... or libpq settings) instead of
//                          the SQLite file in the data folder
//   --resources DIR        game resource folder (default DIR/resources of the data folder)
//   --public-origin URL    https://host[:port] where clients reach the service (behind a
//                          reverse proxy, the proxy's); default: the listening address
//   --publisher-sandbox    also answer the publisher's login and game-key paths, for demos
//   --sandbox-id-port N    the sandbox's ID host port (default 0: a free one)
//   --sandbox-sso-port N   the sandbox's SSO host port (default 0: a free one)
//   --sandbox-game-port N  the sandbox's game socket port (default 0: a free one)
//   --workers N            requests served at once, per host (default 8)
//   --request-deadline S   seconds a client has to deliver each whole request (default 10)
//   --idle-timeout S       seconds a connection may wait for its next request (default 5)
//   --answer-deadline S    seconds a client has to take in each whole answer (default 60)
//   --connections-per-address N
//                          connections one client address may hold at once (default 64)
// Options may also be written "--name=value".
struct ServiceOptions {
  QString address = QStringLiteral("127.0.0.1");
  int port = 8443;
  QString dataFolder;
  QString database;  // empty: the SQLite file in the data folder
  QString resourceFolder;
  QString publicOrigin;  // empty: the listening address
  bool publisherSandbox = false;
  int sandboxIdPort = 0;
  int sandboxSsoPort = 0;
  int sandboxGamePort = 0;
  int workers = 8;
  std::chrono::milliseconds requestDeadline = std::chrono::seconds(10);
  std::chrono::milliseconds idleTimeout = std::chrono::seconds(5);
  std::chrono::milliseconds answerDeadline = std::chrono::seconds(60);
  int connectionsPerAddress = 64;
  bool showHelp = false;
};

// Raises UsageError for an unknown option, a missing value or a number out of range.
ServiceOptions ParseServiceOptions(const QStringList& arguments);

// $XDG_DATA_HOME/vintra-service (~/.local/share/vintra-service).
QString DefaultDataFolder();

// The usage text of the program, admin command included.
QString ServiceUsage();

}  // namespace vintra::service
