#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "codec/flash_packet.h"
#include "game/tool_event_bridge.h"
#include "game/tool_module_calls.h"
#include "game/tool_module_host.h"

// The game movie's tool module sends its events as JSON inside an <invoke> request. Any request
// must be handled or refused with the codec's errors. An event written as the tool module writes
// it, {"event", "data"} as the one argument of "_tool_client_msg", must reach the host's operation
// of that name with its data unchanged, and an unknown event must reach none.
namespace {

using vintra::Json;

// Keeps the last operation the bridge called and the data it handed over.
class RecordingHost : public vintra::ToolModuleHost {
 public:
  std::optional<std::string> operation;
  Json data;

  void OnModuleLoaded(const QString& name) override { note("moduleLoaded", name); }
  void OpenWorldBossSetup() override { note("openWorldBossSetupUI", Json()); }
  void SaveWorldBossConfig(const Json& value) override { note("saveWorldBossConfig", value); }
  void ChangeGameQuality(std::int32_t quality) override { note("changeGameQuality", quality); }
  void SetSaleItems(const Json& items) override { note("sendSaleItemsList", items); }
  void AutoCloneResult(std::int32_t code) override { note("autoCloneResult", code); }
  void AddDynamicMenuItem(const Json& value) override { note("addDynamicMenuItem", value); }
  void UpdateDynamicMenuItem(const Json& value) override { note("updateDynamicMenuItem", value); }
  void ShowNativeMessage(const QString& text) override { note("showNativeMessage", text); }
  void InitZingCookie() override { note("initZingCookie", Json()); }
  void GetGameKey(const QString& serverId) override { note("getGameKey", serverId); }

 private:
  void note(const char* name, const QString& text) { note(name, text.toStdString()); }
  void note(const char* name, Json value) {
    if (operation) __builtin_trap();  // one event, one operation
    operation = name;
    data = std::move(value);
  }
};

// Events whose data reaches the host as it was sent.
bool PassesDataOn(std::string_view event) {
  return event == "saveWorldBossConfig" || event == "sendSaleItemsList" ||
         event == "addDynamicMenuItem" || event == "updateDynamicMenuItem";
}

void HandleRaw(const QString& request) {
  RecordingHost host;
  try {
    vintra::OnPlayerFlashCall(request, host, false);
  } catch (const vintra::Error&) {
  }
}

// The first line is the event's name, the rest its data.
void CheckWrittenEvent(std::string_view input) {
  const std::size_t lineEnd = input.find('\n');
  if (lineEnd == std::string_view::npos) return;
  const std::string event(input.substr(0, lineEnd));
  Json data;
  try {
    data = vintra::ParseJson(input.substr(lineEnd + 1));
  } catch (const vintra::JsonParseError&) {
    return;
  }
  const QString eventName = QString::fromStdString(event);
  vintra::TFlashPacket packet =
      vintra::TFlashPacket::FromXML(vintra::ToolServerRequest(eventName, data));
  packet.InvokeName = vintra::kToolClientMessage;

  RecordingHost host;
  try {
    vintra::OnPlayerFlashCall(packet.ToString(), host, false);
  } catch (const vintra::JsonLookupError&) {
    return;  // a field the operation needs is missing or of another kind
  }
  // The name compared is the one that went through the packet, in UTF-8 both ways.
  const std::string sent = eventName.toStdString();
  if (host.operation.has_value() != (host.operation == sent)) __builtin_trap();
  if (host.operation && PassesDataOn(sent) && host.data != data) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  HandleRaw(QString::fromUtf8(input.data(), static_cast<qsizetype>(input.size())));
  CheckWrittenEvent(input);
  return 0;
}
