#pragma once

#include <string>

#include "service/storage/service_store.h"

namespace vintra::service {

// Where the game's socket connects: an address (an IPv6 one without brackets) and a port.
struct GameSocketPlace {
  QString address;
  int port = 0;
};

// The configuration document that the game reads for a server (its "config.xml"): a small XML
// document naming the server, the sandbox host that serves it and the game socket:
//   <config sandbox="true"><server id=".." name=".." maintenance="false"/><site>URL</site>
//   <socket host="ADDRESS" port="PORT"/></config>
std::string ServerConfigXml(const GameServer& server, const QString& idAddress,
                            const GameSocketPlace& gameSocket);

}  // namespace vintra::service
