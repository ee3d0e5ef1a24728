/*
 * Tests the XML requests exchanged with a Flash movie through two interfaces. TFlashPacket keeps a
 * list of tag and text pairs; GetString walks it with Index, while AddString and ToString build
 * and write a request without moving that cursor. ReadInvokeRequest and WriteInvokeRequest treat
 * the same requests as calls with JSON arguments, including the arrays and objects that
 * TFlashPacket refuses. Later tests pass requests from one interface to the other to fix where
 * they agree and where they differ, and malformed requests must raise XmlError in both.
 */
#include "codec/flash_packet.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include "base/error.h"

namespace vintra {
namespace {

using Argument = TFlashPacket::Argument;

// Names each parameterised case after its `name` field.
struct CaseName {
  // A template, so that one functor serves any case struct with a name field. The names must be
  // unique within a suite and free of blanks, or GoogleTest rejects them.
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& param) const {
    return param.param.name;
  }
};

QString Request(const QString& arguments,
                const QString& name = QStringLiteral("_tool_client_msg")) {
  // Only the name goes through arg; the arguments are appended afterwards, so a percent sign in
  // them is not taken for a placeholder. They are raw XML and must be escaped by the caller.
  return QStringLiteral(R"(<invoke name="%1" returntype="xml"><arguments>)").arg(name) + arguments +
         QStringLiteral("</arguments></invoke>");
}

TEST(FlashPacketTest, WritesTheServerMessageOnOneLine) {
  TFlashPacket packet = TFlashPacket::Create(QStringLiteral("_tool_server_msg"));
  packet.AddString(QStringLiteral(R"({"event":"openMagicBag","data":{}})"));
  EXPECT_EQ(packet.ToString().toStdString(),
            R"(<invoke name="_tool_server_msg" returntype="xml"><arguments>)"
            R"(<string>{"event":"openMagicBag","data":{}}</string></arguments></invoke>)");
  // Adding an argument leaves the read position at the start, so a packet just built can also be
  // read from its first argument.
  EXPECT_EQ(packet.Index, 0);
  EXPECT_EQ(packet.arguments.size(), 1);
}

TEST(FlashPacketTest, WritesAPacketWithoutArguments) {
  EXPECT_EQ(TFlashPacket::Create(QStringLiteral("ping")).ToString(),
            QStringLiteral(R"(<invoke name="ping" returntype="xml"><arguments/></invoke>)"));
}

TEST(FlashPacketTest, GetStringStopsAtTheEnd) {
  TFlashPacket packet = TFlashPacket::FromXML(Request("<string>a</string><string>b</string>"));
  EXPECT_EQ(packet.InvokeName, QStringLiteral("_tool_client_msg"));
  EXPECT_EQ(packet.Index, 0);
  EXPECT_EQ(packet.GetString(), QStringLiteral("a"));
  EXPECT_EQ(packet.GetString(), QStringLiteral("b"));
  // Index goes from 0 to 1 to 2 and then stays. Reading past the end is no error and gives empty
  // text, so a caller who needs to know whether an argument exists must compare Index with the
  // size of the list.
  EXPECT_EQ(packet.GetString(), QString());
  EXPECT_EQ(packet.GetString(), QString());
  EXPECT_EQ(packet.Index, 2);
}

TEST(FlashPacketTest, GetStringOnNoArgumentsGivesEmptyText) {
  TFlashPacket packet = TFlashPacket::FromXML(Request(QString()));
  EXPECT_TRUE(packet.arguments.isEmpty());
  EXPECT_EQ(packet.GetString(), QString());
  EXPECT_EQ(packet.Index, 0);
}

TEST(FlashPacketTest, GetStringIgnoresTheTypeTag) {
  // The number comes back as its text, and the bare element gives its tag name because it has no
  // text of its own.
  TFlashPacket packet = TFlashPacket::FromXML(Request("<number>12.5</number><true/>"));
  EXPECT_EQ(packet.GetString(), QStringLiteral("12.5"));
  EXPECT_EQ(packet.GetString(), QStringLiteral("true"));
}

TEST(FlashPacketTest, GetStringWithANegativeIndexReadsNothing) {
  TFlashPacket packet = TFlashPacket::FromXML(Request("<string>a</string>"));
  // Index can be set from outside, so a negative value has to be caught before it is used to
  // address the list. It is left as it was rather than moved on.
  packet.Index = -1;
  EXPECT_EQ(packet.GetString(), QString());
  EXPECT_EQ(packet.Index, -1);
}

struct ReadCase {
  const char* name;
  const char* argumentsXml;
  // Pairs of tag and text, in document order.
  QList<Argument> expected;
};

class FlashPacketReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(FlashPacketReadTest, ReadsArguments) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(TFlashPacket::FromXML(Request(QString::fromUtf8(c.argumentsXml))).arguments,
            c.expected);
}

// An argument without any text takes its tag name as its value, so "<string/>" reads as "string";
// a single blank counts as text and is kept. Blanks between arguments are only layout and are
// dropped. Text, CDATA and character references are joined into one value, and a comment inside
// does not split it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlashPacketReadTest,
    testing::Values(
        ReadCase{"String", "<string>abc</string>", {{"string", "abc"}}},
        ReadCase{"Number", "<number>12.5</number>", {{"number", "12.5"}}},
        ReadCase{"EmptyStringReadsAsItsTag", "<string></string>", {{"string", "string"}}},
        ReadCase{"SelfClosedString", "<string/>", {{"string", "string"}}},
        ReadCase{"EmptyCdata", "<string><![CDATA[]]></string>", {{"string", "string"}}},
        ReadCase{
            "ValueElements",
            "<true/><false/><null/><undefined/>",
            {{"true", "true"}, {"false", "false"}, {"null", "null"}, {"undefined", "undefined"}}},
        ReadCase{
            "Escapes", "<string>a&amp;b&lt;c&gt;&quot;d&#65;</string>", {{"string", "a&b<c>\"dA"}}},
        ReadCase{"Cdata", "<string>x<![CDATA[<y>&]]>z</string>", {{"string", "x<y>&z"}}},
        ReadCase{"BlanksKept", "<string>  a b  </string>", {{"string", "  a b  "}}},
        ReadCase{"OnlyBlanks", "<string> </string>", {{"string", " "}}},
        ReadCase{"LineBreaksKept", "<string>a\nb</string>", {{"string", "a\nb"}}},
        ReadCase{"LayoutAndCommentsSkipped",
                 "\n  <string>a</string>\n  <!-- note --><number>1</number>\n",
                 {{"string", "a"}, {"number", "1"}}},
        ReadCase{"CommentInsideValueSkipped", "<string>a<!-- x -->b</string>", {{"string", "ab"}}},
        ReadCase{
            "Vietnamese", "<string>Túi thần kỳ đã mở</string>", {{"string", "Túi thần kỳ đã mở"}}}),
    CaseName());

TEST(FlashPacketTest, ReadsTheNameOfAnyRootAndArgumentsElement) {
  // Neither the root "call" nor the child "args" has the usual element name, and the attributes
  // are in another order. Only the position of the elements and the attribute called "name" count.
  TFlashPacket packet = TFlashPacket::FromXML(QStringLiteral(
      R"(<call returntype="xml" name="printLog"> <args><string>t</string></args></call>)"));
  EXPECT_EQ(packet.InvokeName, QStringLiteral("printLog"));
  EXPECT_EQ(packet.arguments, (QList<Argument>{{"string", "t"}}));
}

TEST(FlashPacketTest, ReadsAnXmlDeclaration) {
  TFlashPacket packet = TFlashPacket::FromXML(
      QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)") + Request("<string>a</string>"));
  EXPECT_EQ(packet.arguments, (QList<Argument>{{"string", "a"}}));
}

struct RoundTripCase {
  const char* name;
  const char* value;
};

class FlashPacketRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

// Writes a value, reads it back and expects the same characters, with a second argument behind it
// to show that nothing runs over into the next element.
TEST_P(FlashPacketRoundTripTest, WrittenStringReadsBackUnchanged) {
  TFlashPacket written = TFlashPacket::Create(QStringLiteral("_tool_server_msg"));
  const QString value = QString::fromUtf8(GetParam().value);
  written.AddString(value);
  written.AddString(QStringLiteral("second"));

  const QString text = written.ToString();
  // An XML reader turns a literal CR or CRLF into LF, so raw line breaks could not survive the
  // trip. They have to be written in an escaped form, which also keeps the request on one line.
  EXPECT_FALSE(text.contains(u'\n'));
  EXPECT_FALSE(text.contains(u'\r'));

  TFlashPacket read = TFlashPacket::FromXML(text);
  EXPECT_EQ(read.InvokeName, written.InvokeName);
  EXPECT_EQ(read.GetString(), value);
  EXPECT_EQ(read.GetString(), QStringLiteral("second"));
}

// "]]>" may not stand unescaped in XML text, and "&amp;" in the value must come back as those five
// characters instead of being decoded twice. The dragon lies above U+FFFF and takes two UTF-16
// units, which must stay together.
INSTANTIATE_TEST_SUITE_P(Cases, FlashPacketRoundTripTest,
                         testing::Values(RoundTripCase{"Ampersand", "fish & chips &amp;"},
                                         RoundTripCase{"LessThan", "a < b <string>"},
                                         RoundTripCase{"GreaterThan", "a > b ]]>"},
                                         RoundTripCase{"Quotes", R"({"k":"v's"})"},
                                         RoundTripCase{"Blanks", "  padded  "},
                                         RoundTripCase{"LineBreaks", "one\ntwo\r\nthree\r"},
                                         RoundTripCase{"Tab", "a\tb"},
                                         RoundTripCase{"Vietnamese",
                                                       "Đăng nhập thành công, chúc bạn vui vẻ!"},
                                         RoundTripCase{"OutsideBasicPlane", "\U0001F409 rồng"}),
                         CaseName());

TEST(FlashPacketTest, ToStringKeepsEachArgumentsTypeTag) {
  const QString request = Request(
      "<number>42</number><string>a&amp;b</string><true/><false/><null/><undefined/>"
      "<string/>");
  TFlashPacket packet = TFlashPacket::FromXML(request);
  packet.GetString();
  // Writing is not the exact reverse of reading. The bare "<true/>" was stored with its tag name
  // as text and so comes out as "<true>true</true>", and the empty string as
  // "<string>string</string>".
  EXPECT_EQ(packet.ToString(),
            QStringLiteral(R"(<invoke name="_tool_client_msg" returntype="xml"><arguments>)"
                           "<number>42</number><string>a&amp;b</string><true>true</true>"
                           "<false>false</false><null>null</null><undefined>undefined</undefined>"
                           "<string>string</string></arguments></invoke>"));
  // One GetString moved the position to 1; ToString writes every argument from the first and
  // leaves it there.
  EXPECT_EQ(packet.Index, 1);
}

struct BadRequestCase {
  const char* name;
  const char* xml;
};

class FlashPacketBadRequestTest : public testing::TestWithParam<BadRequestCase> {};

TEST_P(FlashPacketBadRequestTest, RaisesXmlError) {
  EXPECT_THROW(TFlashPacket::FromXML(QString::fromUtf8(GetParam().xml)), XmlError);
}

// A name and a first child element are both required. Elements nested in an argument have no plain
// text form, so an object or array is refused, and with it the whole request: the array case fails
// although its first argument is good.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlashPacketBadRequestTest,
    testing::Values(
        BadRequestCase{"Empty", ""}, BadRequestCase{"NotXml", "_tool_client_msg"},
        BadRequestCase{"Unclosed", R"(<invoke name="x"><arguments><string>a</arguments></invoke>)"},
        BadRequestCase{"Truncated", R"(<invoke name="x"><arguments><stri)"},
        BadRequestCase{"NoName", R"(<invoke returntype="xml"><arguments/></invoke>)"},
        BadRequestCase{"NoChildren", R"(<invoke name="x" returntype="xml"></invoke>)"},
        BadRequestCase{"OnlyText", R"(<invoke name="x">text</invoke>)"},
        BadRequestCase{"ObjectArgument",
                       R"(<invoke name="x"><arguments><object><property id="a">)"
                       R"(<string>b</string></property></object></arguments></invoke>)"},
        BadRequestCase{"ArrayArgument",
                       R"(<invoke name="x"><arguments><string>ok</string><array>)"
                       R"(<property id="0"><number>1</number></property></array></arguments>)"
                       R"(</invoke>)"}),
    CaseName());

TEST(FlashPacketTest, NameThatNeedsEscapingIsRefused) {
  for (const QString& name : {QStringLiteral("say \"hi\""), QStringLiteral("a&b"),
                              QStringLiteral("a<b"), QStringLiteral("&quot;")}) {
    // Create and AddString accept such a name; the error comes only from ToString. Even "&quot;"
    // is refused, so a name cannot be escaped beforehand by the caller.
    TFlashPacket packet = TFlashPacket::Create(name);
    packet.AddString(QStringLiteral("x"));
    EXPECT_THROW(packet.ToString(), XmlError) << name.toStdString();
  }
}

TEST(FlashPacketTest, ErrorsNameWhatIsWrong) {
  try {
    TFlashPacket::FromXML(QStringLiteral(R"(<invoke returntype="xml"><arguments/></invoke>)"));
    // FAIL records the failure and returns from the test without throwing, so the handler below
    // does not hide it.
    FAIL() << "no error raised";
  } catch (const XmlError& error) {
    EXPECT_EQ(error.typeName(), "XmlError");
    EXPECT_TRUE(error.message().contains(QStringLiteral("'name'"))) << error.what();
  }
}

// The player host's view of the same requests: every argument as a JSON value.

struct ValueCase {
  const char* name;
  // Expected both as the input of the writer and as the result of the reader.
  QJsonValue value;
  const char* element;
};

// Each kind of value a movie can pass, as the request writes it. Reading the request back gives
// the same value.
class ExternalCallValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(ExternalCallValueTest, WritesTheValueAsItsElementAndReadsItBack) {
  const ExternalCall call{QStringLiteral("f"), QJsonArray{GetParam().value}};
  const QString request = WriteInvokeRequest(call);
  // The exact text is checked before the value is read back, since a round trip alone would miss a
  // mistake shared by both directions.
  EXPECT_EQ(request, Request(QString::fromUtf8(GetParam().element), QStringLiteral("f")));
  EXPECT_EQ(ReadInvokeRequest(request), call);
}

// Line breaks become character references: LF is code 10 and CR is 13, so "a\nb\r" is written as
// a&#10;b&#13;. Numbers use a short form, 12 without a decimal point and 0.1 without trailing
// digits. Array items carry their index as the property id, and an empty array has no properties
// at all.
INSTANTIATE_TEST_SUITE_P(
    Values, ExternalCallValueTest,
    testing::Values(
        ValueCase{"Text", QStringLiteral("Người chơi"), "<string>Người chơi</string>"},
        ValueCase{"MarkupInText", QStringLiteral("a&b<c>"), "<string>a&amp;b&lt;c&gt;</string>"},
        ValueCase{"EmptyText", QStringLiteral(""), "<string></string>"},
        ValueCase{"LineBreaksInText", QStringLiteral("a\nb\r"), "<string>a&#10;b&#13;</string>"},
        ValueCase{"Integer", 12, "<number>12</number>"},
        ValueCase{"Fraction", 0.1, "<number>0.1</number>"},
        ValueCase{"Negative", -12.5, "<number>-12.5</number>"}, ValueCase{"True", true, "<true/>"},
        ValueCase{"False", false, "<false/>"}, ValueCase{"Null", QJsonValue::Null, "<null/>"},
        ValueCase{"Array", QJsonArray{1, QStringLiteral("a")},
                  R"(<array><property id="0"><number>1</number></property>)"
                  R"(<property id="1"><string>a</string></property></array>)"},
        ValueCase{"Object", QJsonObject{{QStringLiteral("k"), QJsonArray{}}},
                  R"(<object><property id="k"><array/></property></object>)"}),
    [](const testing::TestParamInfo<ValueCase>& param) { return std::string(param.param.name); });

TEST(ExternalCallTest, TheGameWindowReadsTheMovieCallsItWrites) {
  const ExternalCall call{
      QStringLiteral("_tool_client_msg"),
      {QStringLiteral(R"({"event":"moduleLoaded","data":{"name":"Túi"}})"), QStringLiteral("")}};
  TFlashPacket packet = TFlashPacket::FromXML(WriteInvokeRequest(call));
  EXPECT_EQ(packet.InvokeName, call.name);
  EXPECT_EQ(packet.GetString(), call.arguments.at(0).toString());
  // The interfaces differ here: the call holds an empty string, but TFlashPacket gives the tag
  // name for an element without text.
  EXPECT_EQ(packet.GetString(), QStringLiteral("string"));
}

TEST(ExternalCallTest, ReadsWhatTheGameWindowWrites) {
  TFlashPacket packet = TFlashPacket::Create(QStringLiteral("_tool_server_msg"));
  packet.AddString(QStringLiteral(R"({"event":"openMagicBag","data":{}})"));
  // The argument holds JSON inside a string. It must arrive as that string and not be parsed into
  // an object.
  const ExternalCall expected{QStringLiteral("_tool_server_msg"),
                              {QStringLiteral(R"({"event":"openMagicBag","data":{}})")}};
  EXPECT_EQ(ReadInvokeRequest(packet.ToString()), expected);
}

TEST(ExternalCallTest, UndefinedReadsAsNull) {
  // JSON has no undefined value, so it becomes null. TFlashPacket keeps the two apart, as the
  // texts "undefined" and "null".
  EXPECT_EQ(
      ReadInvokeRequest(Request(QStringLiteral("<undefined/>"), QStringLiteral("f"))).arguments,
      QJsonArray{QJsonValue::Null});
}

// Both views read an argument's text the same way: its text and CDATA pieces joined.
TEST(ExternalCallTest, ReadsTheWholeTextOfAString) {
  EXPECT_EQ(ReadInvokeRequest(
                Request(QStringLiteral("<string>x<![CDATA[<y>&]]>z</string>"), QStringLiteral("f")))
                .arguments,
            QJsonArray{QStringLiteral("x<y>&z")});
}

TEST(ExternalCallTest, RefusesWhatIsNotACall) {
  // NaN is refused as well as "twelve", because a JSON number cannot hold it. The date fails for
  // its unknown element, whereas TFlashPacket takes the tag as it finds it.
  for (const QString& text :
       {QStringLiteral("not xml"), QStringLiteral("<call name=\"f\"/>"),
        QStringLiteral("<invoke><arguments/></invoke>"),
        Request(QStringLiteral("<number>twelve</number>"), QStringLiteral("f")),
        Request(QStringLiteral("<number>NaN</number>"), QStringLiteral("f")),
        Request(QStringLiteral("<date>2020</date>"), QStringLiteral("f"))}) {
    EXPECT_THROW(ReadInvokeRequest(text), XmlError) << text.toStdString();
  }
}

}  // namespace
}  // namespace vintra
