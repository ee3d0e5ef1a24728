#pragma once

#include <QString>

#include "codec/json_lookup.h"

namespace vintra {

class ToolModuleHost;

// Takes one call the game movie made to its host (an <invoke> request text) and hands the tool
// module's event to the host's operation for it. Events are matched by exact name; an unknown
// event, a call to another function and a "_tool_client_msg" whose name differs in more than
// letter case are ignored. With `debugMode` a "printLog" call becomes the log line "[tag] message".
// A malformed request, a missing "event" or "data", a missing or mistyped field, and any error of
// the operation raise the codec's error (XmlError, JsonLookupError...) to the caller.
void OnPlayerFlashCall(const QString& request, ToolModuleHost& host, bool debugMode);

// The request text that sends one event to the tool module: {"event": name, "data": data} as
// ASCII JSON, the one string argument of "_tool_server_msg".
QString ToolServerRequest(const QString& eventName, Json data);

}  // namespace vintra
