/*
 * Builds the document node by node with pugixml, which escapes names and addresses when it writes
 * them, so they go in unescaped.
 */
#include "service/sandbox/server_config_xml.h"

#include <pugixml.hpp>
#include <sstream>

#include "service/sandbox/sandbox_page.h"

namespace vintra::service {

std::string ServerConfigXml(const GameServer& server, const QString& idAddress,
                            const GameSocketPlace& gameSocket) {
  pugi::xml_document document;
  document.append_child(pugi::node_comment).set_value(kSandboxNotice);
  pugi::xml_node config = document.append_child("config");
  config.append_attribute("sandbox") = "true";
  pugi::xml_node serverNode = config.append_child("server");
  // The temporary string lives until the end of the statement and pugixml copies its text, so no
  // dangling pointer stays in the document.
  serverNode.append_attribute("id") = server.id.toStdString().c_str();
  serverNode.append_attribute("name") = server.name.toStdString().c_str();
  serverNode.append_attribute("maintenance") = server.maintenance ? "true" : "false";
  config.append_child("site").text() = idAddress.toStdString().c_str();
  pugi::xml_node socket = config.append_child("socket");
  socket.append_attribute("host") = gameSocket.address.toStdString().c_str();
  socket.append_attribute("port") = gameSocket.port;
  std::ostringstream text;
  // No declaration node was added, so with format_default pugixml writes the XML declaration
  // itself, ahead of the notice.
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  return text.str();
}

}  // namespace vintra::service
