/*
 * Translates between the movie's call text and the tool module's events. An incoming call is
 * sorted by a text search and unpacked, its string argument is parsed as JSON, and the event name
 * selects a table row whose function reads the fields and calls the host. Outgoing events take the
 * reverse path, from JSON envelope to packet text. Lookup errors of an event reach the caller,
 * while an Error from a log call is dropped.
 */
#include "game/tool_event_bridge.h"

#include <QLocale>
#include <array>
#include <functional>
#include <string_view>

#include "base/error.h"
#include "base/log.h"
#include "codec/ascii_json.h"
#include "codec/flash_packet.h"
#include "game/tool_module_calls.h"
#include "game/tool_module_host.h"

namespace vintra {
namespace {

// One row of the dispatch table: the exact event name, and the function that picks the fields out
// of "data" and passes them to the host.
struct IncomingEvent {
  std::string_view name;
  std::function<void(ToolModuleHost&, const Json&)> operation;
};

// In the order they are compared.
const std::array<IncomingEvent, 11>& IncomingEvents() {
  // Built on the first call and shared afterwards. A twelfth row does not compile until the size
  // is raised here and in the return type.
  static const std::array<IncomingEvent, 11> events = {{
      {"moduleLoaded",
       [](ToolModuleHost& host, const Json& data) {
         host.OnModuleLoaded(LookupOr<QString>(data, "name", QString()));
       }},
      {"openWorldBossSetupUI", [](ToolModuleHost& host, const Json&) { host.OpenWorldBossSetup(); }},
      {"saveWorldBossConfig",
       [](ToolModuleHost& host, const Json& data) { host.SaveWorldBossConfig(data); }},
      {"changeGameQuality",
       [](ToolModuleHost& host, const Json& data) {
         host.ChangeGameQuality(Lookup<std::int32_t>(data, "value"));
       }},
      {"sendSaleItemsList", [](ToolModuleHost& host, const Json& data) { host.SetSaleItems(data); }},
      {"autoCloneResult",
       [](ToolModuleHost& host, const Json& data) {
         host.AutoCloneResult(Lookup<std::int32_t>(data, "value"));
       }},
      {"addDynamicMenuItem",
       [](ToolModuleHost& host, const Json& data) { host.AddDynamicMenuItem(data); }},
      {"updateDynamicMenuItem",
       [](ToolModuleHost& host, const Json& data) { host.UpdateDynamicMenuItem(data); }},
      {"showNativeMessage",
       [](ToolModuleHost& host, const Json& data) {
         // The tool module writes line breaks as a reverse solidus and "n".
         host.ShowNativeMessage(
             Lookup<QString>(data, "value").replace(QStringLiteral("\\n"), QStringLiteral("\r\n")));
       }},
      {"initZingCookie", [](ToolModuleHost& host, const Json&) { host.InitZingCookie(); }},
      {"getGameKey",
       [](ToolModuleHost& host, const Json& data) {
         host.GetGameKey(LookupOr<QString>(data, "serverId", QString()));
       }},
  }};
  return events;
}

// Text that is not JSON parses to nothing, which then has no "event".
Json ParsedOrNothing(const QString& text) {
  try {
    return ParseJson(text.toStdString());
  } catch (const JsonParseError&) {
    return Json();
  }
}

void DispatchToolEvent(const QString& request, ToolModuleHost& host) {
  TFlashPacket packet = TFlashPacket::FromXML(request);
  // The caller merely searched the whole text, so the function name itself is checked here: a
  // request that just mentions the name in an argument stops at this line.
  if (QLocale().toLower(packet.InvokeName) != kToolClientMessage) return;
  const Json envelope = ParsedOrNothing(packet.GetString());
  const std::string event = Lookup<QString>(envelope, "event").toStdString();
  const Json* data = FindJsonPath(envelope, "data");
  // This comes before the names are compared, so even an unknown event raises when it has no
  // "data".
  if (data == nullptr) throw JsonLookupError(QStringLiteral("Value 'data' not found"));
  // The loop does not stop at a match, so two rows with the same name would both run, in table
  // order.
  for (const IncomingEvent& row : IncomingEvents()) {
    if (row.name == event) row.operation(host, *data);
  }
}

void LogToolLine(const QString& request) {
  try {
    TFlashPacket packet = TFlashPacket::FromXML(request);
    // The two reads are separate statements because their order decides which argument is the tag,
    // and C++ does not fix the order in which one call's arguments are evaluated.
    const QString tag = packet.GetString();
    const QString message = packet.GetString();
    VtLog(QStringLiteral("[%1] %2").arg(tag, message));
  } catch (const Error&) {
    // A log line that cannot be read is only a missing log line.
  }
}

}  // namespace

void OnPlayerFlashCall(const QString& request, ToolModuleHost& host, bool debugMode) {
  // The event function is looked for first, so a request that contains both names takes this
  // branch.
  if (request.contains(kToolClientMessage)) {
    DispatchToolEvent(request, host);
  } else if (request.contains(kToolPrintLog)) {
    if (debugMode) LogToolLine(request);
  }
}

QString ToolServerRequest(const QString& eventName, Json data) {
  Json envelope = Json::object();
  envelope["event"] = eventName.toStdString();
  envelope["data"] = std::move(data);
  TFlashPacket packet = TFlashPacket::Create(kToolServerMessage);
  packet.AddString(QString::fromStdString(WriteAsciiJson(envelope)));
  return packet.ToString();
}

}  // namespace vintra
