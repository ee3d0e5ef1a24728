/*
 * Drives the bridge between the Flash movie and the launcher in both directions. Incoming requests
 * are built as real Flash packets, passed to OnPlayerFlashCall, and judged by the operations a
 * recording host was asked for. A request passes a test on its raw text, then one on its name,
 * before its JSON envelope picks the operation. Requests that fail those tests are dropped
 * quietly, while broken ones that pass the raw test throw to the caller. The last test checks the
 * text of requests going the other way.
 */
#include "game/tool_event_bridge.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "base/error.h"
#include "codec/ascii_json.h"
#include "codec/flash_packet.h"
#include "game/tool_module_host.h"
#include "support/logged_entries.h"

namespace vintra {
namespace {

// Writes down each operation the bridge asks for, with its argument.
class RecordingHost final : public ToolModuleHost {
 public:
  // Kept in call order as "Operation(argument)", so an empty list proves that nothing was
  // dispatched.
  QStringList calls;

  void OnModuleLoaded(const QString& name) override { Record("OnModuleLoaded", name); }
  void OpenWorldBossSetup() override { Record("OpenWorldBossSetup", QString()); }
  void SaveWorldBossConfig(const Json& data) override { Record("SaveWorldBossConfig", data); }
  void ChangeGameQuality(std::int32_t quality) override {
    Record("ChangeGameQuality", QString::number(quality));
  }
  void SetSaleItems(const Json& items) override { Record("SetSaleItems", items); }
  void AutoCloneResult(std::int32_t code) override { Record("AutoCloneResult", QString::number(code)); }
  void AddDynamicMenuItem(const Json& data) override { Record("AddDynamicMenuItem", data); }
  void UpdateDynamicMenuItem(const Json& data) override { Record("UpdateDynamicMenuItem", data); }
  void ShowNativeMessage(const QString& text) override { Record("ShowNativeMessage", text); }
  void InitZingCookie() override { Record("InitZingCookie", QString()); }
  void GetGameKey(const QString& serverId) override { Record("GetGameKey", serverId); }

 private:
  void Record(const char* operation, const QString& argument) {
    calls.append(QString::fromLatin1(operation) + QLatin1Char('(') + argument + QLatin1Char(')'));
  }
  // Writes the JSON as compact ASCII text and hands it to the other overload, so expected calls
  // can be spelled as plain strings.
  void Record(const char* operation, const Json& argument) {
    Record(operation, QString::fromStdString(WriteAsciiJson(argument)));
  }
};

// The request a movie's ExternalInterface.call(name, text) makes.
QString MovieCall(const QString& name, const QString& text) {
  TFlashPacket packet = TFlashPacket::Create(name);
  packet.AddString(text);
  return packet.ToString();
}

// Wraps the envelope as the single string argument of a tool event call; the envelope need not be
// valid JSON, which the error tests rely on.
QString Event(const char* envelope) {
  return MovieCall(QStringLiteral("_tool_client_msg"), QString::fromUtf8(envelope));
}

// Uses a fresh host for each request, so calls from one case can't leak into the next; the false
// turns debug mode off.
QStringList Dispatched(const QString& request) {
  RecordingHost host;
  OnPlayerFlashCall(request, host, false);
  return host.calls;
}

TEST(ToolEventBridgeTest, EachEventReachesItsOperationWithItsData) {
  // Missing data is tolerated for some events: moduleLoaded with {} or even 5 gives an empty name,
  // and getGameKey an empty id. In the message case the JSON text a\\nb\nc decodes to a backslash
  // and an n, then a real line feed; the first becomes CR LF and the second stays as it is.
  const struct {
    const char* envelope;
    const char* call;
  } cases[] = {
      {R"({"event":"moduleLoaded","data":{"name":"CleanBag"}})", "OnModuleLoaded(CleanBag)"},
      {R"({"event":"moduleLoaded","data":{}})", "OnModuleLoaded()"},
      {R"({"event":"moduleLoaded","data":5})", "OnModuleLoaded()"},
      {R"({"event":"openWorldBossSetupUI","data":"x"})", "OpenWorldBossSetup()"},
      {R"({"event":"saveWorldBossConfig","data":{"bossConfigId":"A"}})",
       R"(SaveWorldBossConfig({"bossConfigId":"A"}))"},
      {R"({"event":"changeGameQuality","data":{"value":2}})", "ChangeGameQuality(2)"},
      {R"({"event":"sendSaleItemsList","data":[{"id":1}]})", R"(SetSaleItems([{"id":1}]))"},
      {R"({"event":"autoCloneResult","data":{"value":3}})", "AutoCloneResult(3)"},
      {R"({"event":"addDynamicMenuItem","data":{"id":7}})", R"(AddDynamicMenuItem({"id":7}))"},
      {R"({"event":"updateDynamicMenuItem","data":{"id":7}})", R"(UpdateDynamicMenuItem({"id":7}))"},
      {R"({"event":"showNativeMessage","data":{"value":"a\\nb\nc"}})", "ShowNativeMessage(a\r\nb\nc)"},
      {R"({"event":"initZingCookie","data":0})", "InitZingCookie()"},
      {R"({"event":"getGameKey","data":{"serverId":"12"}})", "GetGameKey(12)"},
      {R"({"event":"getGameKey","data":{}})", "GetGameKey()"},
  };
  for (const auto& test : cases) {
    // Comparing the whole list also catches an event that reaches a second operation.
    EXPECT_EQ(Dispatched(Event(test.envelope)), QStringList{QString::fromUtf8(test.call)})
        << test.envelope;
  }
}

TEST(ToolEventBridgeTest, CallsThatAreNotToolEventsAreIgnored) {
  const QString cases[] = {
      // Event names are exact.
      Event(R"({"event":"ModuleLoaded","data":{"name":"CleanBag"}})"),
      Event(R"({"event":"noSuchEvent","data":{}})"),
      // The raw text test is exact: a name in capitals is not even read...
      MovieCall(QStringLiteral("_TOOL_CLIENT_MSG"), QStringLiteral(R"({"event":"initZingCookie","data":{}})")),
      // ...and a "printLog" carrying the name in its text fails the name test.
      MovieCall(QStringLiteral("printLog"), QStringLiteral("_tool_client_msg")),
      MovieCall(QStringLiteral("somethingElse"), QStringLiteral(R"({"event":"initZingCookie","data":{}})")),
  };
  for (const QString& request : cases) {
    EXPECT_EQ(Dispatched(request), QStringList()) << request.toStdString();
  }
}

TEST(ToolEventBridgeTest, TheNameTestIgnoresLetterCaseOnceTheRawTextMatches) {
  // The packet's name is in capitals, so the raw text test passes solely because the server id
  // holds the exact lower-case name. The name test then accepts the capitals, and the event is
  // dispatched.
  const QString request = MovieCall(
      QStringLiteral("_TOOL_CLIENT_MSG"),
      QStringLiteral(R"({"event":"getGameKey","data":{"serverId":"_tool_client_msg"}})"));
  EXPECT_EQ(Dispatched(request), QStringList{QStringLiteral("GetGameKey(_tool_client_msg)")});
}

TEST(ToolEventBridgeTest, MalformedCallsRaiseTheirErrorToTheCaller) {
  RecordingHost host;
  // The raw text holds the event name, so the request gets as far as the XML parser, which fails
  // on the unclosed tag.
  EXPECT_THROW(OnPlayerFlashCall(QStringLiteral("<invoke _tool_client_msg"), host, false), XmlError);
  // Text that is no JSON raises the same error type as a missing key or a value of the wrong kind.
  // The data key is required even for initZingCookie, which makes no use of its content, and
  // changeGameQuality has no default for a missing value.
  const char* lookupFailures[] = {
      "not json",
      R"({"data":{}})",
      R"({"event":"initZingCookie"})",
      R"({"event":"changeGameQuality","data":{}})",
      R"({"event":"changeGameQuality","data":{"value":"high"}})",
      R"({"event":"showNativeMessage","data":{"value":[1]}})",
  };
  for (const char* envelope : lookupFailures) {
    EXPECT_THROW(OnPlayerFlashCall(Event(envelope), host, false), JsonLookupError) << envelope;
  }
  // The throw comes before any operation is asked for, so a failed call leaves the host untouched.
  EXPECT_EQ(host.calls, QStringList());
}

TEST(ToolEventBridgeTest, PrintLogWritesItsLineOnlyInDebugMode) {
  RecordingHost host;
  TFlashPacket twoArguments = TFlashPacket::Create(QStringLiteral("printLog"));
  twoArguments.AddString(QStringLiteral("tag-debug"));
  twoArguments.AddString(QStringLiteral("a %1 message"));
  // The same packet goes out first without and then with debug mode, so one matching line later
  // shows that the first call wrote nothing.
  OnPlayerFlashCall(twoArguments.ToString(), host, false);
  OnPlayerFlashCall(twoArguments.ToString(), host, true);
  OnPlayerFlashCall(MovieCall(QStringLiteral("printLog"), QStringLiteral("alone")), host, true);
  // Unlike a malformed tool event, a malformed printLog must not throw; an exception here would
  // fail the test.
  OnPlayerFlashCall(QStringLiteral("<printLog"), host, true);

  const QStringList lines = LoggedEntries().filter(QStringLiteral("] "));
  // The %1 must come through literally, which shows that message text is not used as a format
  // pattern.
  EXPECT_EQ(lines.filter(QStringLiteral("[tag-debug] a %1 message")).size(), 1);
  // The list's contains compares whole entries, so a lone argument becomes the tag and the message
  // after the space is empty.
  EXPECT_TRUE(lines.contains(QStringLiteral("[alone] ")));
  EXPECT_EQ(host.calls, QStringList());
}

TEST(ToolEventBridgeTest, EventsToTheMovieArePureAsciiRequests) {
  Json data = Json::object();
  data["value"] = "Tốc độ";
  EXPECT_EQ(ToolServerRequest(QStringLiteral("showText"), data),
            QStringLiteral(R"(<invoke name="_tool_server_msg" returntype="xml"><arguments><string>)"
                           R"({"event":"showText","data":{"value":"T\u1ED1c \u0111\u1ED9"}})"
                           R"(</string></arguments></invoke>)"));
  // An empty object is still sent as "data":{} rather than left out.
  EXPECT_EQ(ToolServerRequest(QStringLiteral("openMagicBag"), Json::object()),
            QStringLiteral(R"(<invoke name="_tool_server_msg" returntype="xml"><arguments><string>)"
                           R"({"event":"openMagicBag","data":{}})"
                           R"(</string></arguments></invoke>)"));
}

}  // namespace
}  // namespace vintra
