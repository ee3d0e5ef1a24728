/*
 * Tests the XML form of a call between a movie and its host, in which each argument is a JSON
 * value. WriteInvokeRequest and ReadInvokeRequest are checked against exact text and against each
 * other, then against TFlashPacket, the other reader and writer of the same requests. TFlashPacket
 * sees arguments as plain text, so the two agree on names and ordinary strings but not on empty
 * ones.
 */
#include "codec/external_call.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include "base/error.h"
#include "codec/flash_packet.h"

namespace vintra {
namespace {

// The arguments are inserted as raw XML, so a caller must escape them itself.
QString Request(const QString& arguments) {
  return QStringLiteral(R"(<invoke name="f" returntype="xml"><arguments>)") + arguments +
         QStringLiteral("</arguments></invoke>");
}

struct ValueCase {
  const char* name;
  QJsonValue value;
  const char* element;
};

// Each kind of value a movie can pass, as the request writes it. Reading the request back gives
// the same value.
class ExternalCallValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(ExternalCallValueTest, WritesTheValueAsItsElementAndReadsItBack) {
  const ExternalCall call{QStringLiteral("f"), QJsonArray{GetParam().value}};
  const QString request = WriteInvokeRequest(call);
  // Comparing the text as well as the value catches a writer and a reader that share the same
  // mistake.
  EXPECT_EQ(request, Request(QString::fromUtf8(GetParam().element)));
  EXPECT_EQ(ReadInvokeRequest(request), call);
}

// Array items are written as properties whose ids are their indexes from 0, and object members as
// properties whose ids are their names. True, false and null are bare elements without text.
INSTANTIATE_TEST_SUITE_P(
    Values, ExternalCallValueTest,
    testing::Values(
        ValueCase{"Text", QStringLiteral("Người chơi"), "<string>Người chơi</string>"},
        ValueCase{"MarkupInText", QStringLiteral("a&b<c>"), "<string>a&amp;b&lt;c&gt;</string>"},
        ValueCase{"EmptyText", QStringLiteral(""), "<string></string>"},
        ValueCase{"Integer", 12, "<number>12</number>"},
        ValueCase{"Fraction", 0.1, "<number>0.1</number>"},
        ValueCase{"Negative", -12.5, "<number>-12.5</number>"},
        ValueCase{"True", true, "<true/>"},
        ValueCase{"False", false, "<false/>"},
        ValueCase{"Null", QJsonValue::Null, "<null/>"},
        ValueCase{"Array", QJsonArray{1, QStringLiteral("a")},
                  R"(<array><property id="0"><number>1</number></property>)"
                  R"(<property id="1"><string>a</string></property></array>)"},
        ValueCase{"Object", QJsonObject{{QStringLiteral("k"), QJsonArray{}}},
                  R"(<object><property id="k"><array/></property></object>)"}),
    [](const testing::TestParamInfo<ValueCase>& param) { return std::string(param.param.name); });

TEST(ExternalCallTest, TheGameWindowReadsTheMovieCallsItWrites) {
  const ExternalCall call{QStringLiteral("_tool_client_msg"),
                          {QStringLiteral(R"({"event":"moduleLoaded","data":{"name":"Túi"}})"),
                           QStringLiteral("")}};
  TFlashPacket packet = TFlashPacket::FromXML(WriteInvokeRequest(call));
  EXPECT_EQ(packet.InvokeName, call.name);
  EXPECT_EQ(packet.GetString(), call.arguments.at(0).toString());
  // The second argument was written as empty text, but TFlashPacket gives the tag name of an empty
  // element, here "string". Code on that side cannot tell an empty string from the word itself.
  EXPECT_EQ(packet.GetString(), QStringLiteral("string"));
}

TEST(ExternalCallTest, ReadsWhatTheGameWindowWrites) {
  TFlashPacket packet = TFlashPacket::Create(QStringLiteral("_tool_server_msg"));
  packet.AddString(QStringLiteral(R"({"event":"openMagicBag","data":{}})"));
  const ExternalCall expected{QStringLiteral("_tool_server_msg"),
                              {QStringLiteral(R"({"event":"openMagicBag","data":{}})")}};
  EXPECT_EQ(ReadInvokeRequest(packet.ToString()), expected);
}

TEST(ExternalCallTest, UndefinedReadsAsNull) {
  // JSON has no undefined value, so the difference from null is lost on reading.
  EXPECT_EQ(ReadInvokeRequest(Request(QStringLiteral("<undefined/>"))).arguments,
            QJsonArray{QJsonValue::Null});
}

TEST(ExternalCallTest, RefusesWhatIsNotACall) {
  // In order: text that is not XML, a wrong root without arguments, a missing name, a number that
  // does not parse, and an element of unknown type. The last two have a sound envelope, so the
  // argument alone causes the error.
  for (const QString& text : {QStringLiteral("not xml"), QStringLiteral("<call name=\"f\"/>"),
                              QStringLiteral("<invoke><arguments/></invoke>"),
                              Request(QStringLiteral("<number>twelve</number>")),
                              Request(QStringLiteral("<date>2020</date>"))}) {
    EXPECT_THROW(ReadInvokeRequest(text), XmlError) << text.toStdString();
  }
}

}  // namespace
}  // namespace vintra
