/*
 * Checks that JSON is written as pure ASCII from two kinds of source: WriteAsciiJson takes a Json
 * value whose strings are UTF-8, and AsciiJsonString takes a QString of UTF-16 units. The tables
 * compare exact text, since escapes use capital hexadecimal digits and objects keep their member
 * order. The two writers treat broken text differently: invalid UTF-8 becomes U+FFFD, while a lone
 * surrogate in a QString keeps its own code.
 */
#include "codec/ascii_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace vintra {
namespace {

bool IsPureAscii(const std::string& text) {
  // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
  // the cast.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

struct WriteCase {
  const char* name;
  Json value;
  const char* expected;
};

// GoogleTest finds this overload by argument type and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class WriteAsciiJsonTest : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteAsciiJsonTest, WritesCompactAsciiText) {
  const WriteCase& c = GetParam();
  const std::string written = WriteAsciiJson(c.value);
  EXPECT_EQ(written, c.expected);
  EXPECT_TRUE(IsPureAscii(written));
}

// The names are added out of alphabetical order, so the expected text holds only if Json keeps
// insertion order.
Json OrderedObject() {
  Json object = Json::object();
  object["zeta"] = 1;
  object["alpha"] = 2;
  object["mid"] = 3;
  return object;
}

// Code points above U+FFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
// ten bits give D83D and lower ten DE00. The control string passes its length because it starts
// with a zero byte. Literals such as "a\x7F" are split because a following b would be read as
// another hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(
    Strings, WriteAsciiJsonTest,
    testing::Values(WriteCase{"vietnamese", "Tiếng Việt đăng nhập",
                              R"("Ti\u1EBFng Vi\u1EC7t \u0111\u0103ng nh\u1EADp")"},
                    WriteCase{"latin1", "café ÿ", R"("caf\u00E9 \u00FF")"},
                    WriteCase{"solidus quote backslash", "a/b \"q\" c\\d", R"("a\/b \"q\" c\\d")"},
                    WriteCase{"short escapes", "\b\t\n\f\r", R"("\b\t\n\f\r")"},
                    WriteCase{"other controls", std::string("\x00\x01\x1F\x0B", 4),
                              R"("\u0000\u0001\u001F\u000B")"},
                    WriteCase{"delete stays literal",
                              "a\x7F"
                              "b",
                              "\"a\x7F"
                              "b\""},
                    WriteCase{"emoji", "😀", R"("\uD83D\uDE00")"},
                    WriteCase{"highest code points", "\uFFFF\U0010FFFF", R"("\uFFFF\uDBFF\uDFFF")"},
                    WriteCase{"empty", "", R"("")"}));

// A valid start that breaks off becomes one U+FFFD for the whole piece, so E2 82 gives one. Bytes
// that can never begin or continue a valid sequence are replaced one by one: C0 AF gives two, ED
// A0 80 three. The byte that ended a piece is not lost, as the A after F0 9F 98 shows.
INSTANTIATE_TEST_SUITE_P(
    InvalidUtf8, WriteAsciiJsonTest,
    testing::Values(WriteCase{"stray byte",
                              "a\xFF"
                              "b",
                              R"("a\uFFFDb")"},
                    WriteCase{"lone continuation", "\x80", R"("\uFFFD")"},
                    WriteCase{"cut off at end", "a\xE2\x82", R"("a\uFFFD")"},
                    WriteCase{"cut off before ascii",
                              "\xF0\x9F\x98"
                              "A",
                              R"("\uFFFDA")"},
                    WriteCase{"overlong", "\xC0\xAF", R"("\uFFFD\uFFFD")"},
                    WriteCase{"overlong three bytes", "\xE0\x80\xAF", R"("\uFFFD\uFFFD\uFFFD")"},
                    WriteCase{"encoded surrogate", "\xED\xA0\x80", R"("\uFFFD\uFFFD\uFFFD")"},
                    WriteCase{"above U+10FFFF", "\xF4\x90\x80\x80",
                              R"("\uFFFD\uFFFD\uFFFD\uFFFD")"},
                    WriteCase{"in a member name", Json{{"k\xFF", 1}}, R"({"k\uFFFD":1})"}));

// Whole floats keep their ".0" so that they read back as floats, and the largest unsigned 64-bit
// integer must not turn negative or lose digits. JSON has no form for a NaN, hence null.
INSTANTIATE_TEST_SUITE_P(
    Values, WriteAsciiJsonTest,
    testing::Values(
        WriteCase{"member order kept", OrderedObject(), R"({"zeta":1,"alpha":2,"mid":3})"},
        WriteCase{"nested", Json::parse(R"({ "list" : [1, [2, {"k": null}], true, false],
                                            "o": {}, "a": [] })"),
                  R"({"list":[1,[2,{"k":null}],true,false],"o":{},"a":[]})"},
        WriteCase{"escaped member name", Json{{"ké/y", "v"}}, R"({"k\u00E9\/y":"v"})"},
        WriteCase{"integers", Json::array({-5, 0, 9223372036854775807LL, 18446744073709551615ULL}),
                  "[-5,0,9223372036854775807,18446744073709551615]"},
        WriteCase{"floats", Json::array({1.5, 2.0, -0.25, 1e300, 1e-7}),
                  "[1.5,2.0,-0.25,1e+300,1e-07]"},
        WriteCase{"not a number", Json(std::nan("")), "null"},
        WriteCase{"literals", Json::array({true, false, nullptr}), "[true,false,null]"}));

TEST(WriteAsciiJsonRoundTripTest, ParsesBackToTheSameValue) {
  const Json document = Json::parse(R"({
    "tên": "Tiếng Việt 😀 ✓", "path": "C:\\game\\vintra/movie.swf", "ctl": "\u0001\u001f\t",
    "list": [1, -2, 3.25, "x", null, true, {"nested": ["ữ", "\"quoted\""]}], "empty": {}
  })");
  const std::string written = WriteAsciiJson(document);
  EXPECT_TRUE(IsPureAscii(written));
  // Compares values, not text, because the blanks and the literal characters of the source are not
  // kept.
  EXPECT_EQ(Json::parse(written), document);
}

struct StringCase {
  const char* name;
  QString text;
  const char* expected;
};

void PrintTo(const StringCase& c, std::ostream* out) { *out << c.name; }

class AsciiJsonStringTest : public testing::TestWithParam<StringCase> {};

TEST_P(AsciiJsonStringTest, WritesAnEscapedLiteral) {
  const StringCase& c = GetParam();
  EXPECT_EQ(AsciiJsonString(c.text), c.expected);
}

// A QString can hold half a surrogate pair. It is written as its own escape, unlike a surrogate
// encoded in UTF-8, which is replaced. The escaped solidus keeps "</script>" from appearing
// literally in the output.
INSTANTIATE_TEST_SUITE_P(
    Cases, AsciiJsonStringTest,
    testing::Values(
        StringCase{"vietnamese", QStringLiteral("Tiếng Việt"), R"("Ti\u1EBFng Vi\u1EC7t")"},
        StringCase{"special", QStringLiteral("</script>\"\\\n\x7F"),
                   "\"<\\/script>\\\"\\\\\\n\x7F\""},
        StringCase{"emoji", QStringLiteral("😀"), R"("\uD83D\uDE00")"},
        StringCase{"lone high surrogate", QString(QChar(0xD800)) + u'x', R"("\uD800x")"},
        StringCase{"lone low surrogate", QString(QChar(0xDFFF)), R"("\uDFFF")"},
        StringCase{"control", QString(QChar(0x1B)), R"("\u001B")"},
        StringCase{"empty", QString(), R"("")"}));

}  // namespace
}  // namespace vintra
