#pragma once

#include <string>

#include "service/storage/service_store.h"

namespace vintra::service {

// The configuration document that the game reads for a server (its "config.xml"): a small XML
// document naming the server and the sandbox host that serves it.
std::string ServerConfigXml(const GameServer& server, const QString& idAddress);

}  // namespace vintra::service
