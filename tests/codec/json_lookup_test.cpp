/*
 * Runs the JSON lookup functions over one shared document and compares each outcome as text. A
 * table row carries a function pointer such as Required<bool>, a path and the expected text. The
 * wrapper behind the pointer calls Lookup, LookupOr or TryLookup, Describe turns the result into a
 * string, and OutcomeOf does the same for a JsonLookupError, so one parameterised test body serves
 * every result type. Separate tests cover the identity of references, outputs left untouched on
 * failure, the path syntax of FindJsonPath and the errors of ParseJson.
 */
#include "codec/json_lookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "base/error.h"

namespace vintra {
namespace {

// The document is parsed on first use and kept until the program ends, so JsonArrayRef and
// JsonObjectRef results, which point into it, stay valid after the lookup returns.
const Json& Document() {
  static const Json document = ParseJson(R"({
    "name": "Vintra", "title": "Tiếng Việt", "count": 124, "zero": 0, "ratio": 1.5,
    "whole": 12.0, "negativeNumber": -3, "flag": true, "off": false, "nothing": null,
    "digits": "12", "negativeDigits": "-7", "spaced": " 12", "decimal": "12.5", "word": "abc",
    "empty": "", "upperTrue": "TRUE", "lowerFalse": "false", "big": 3000000000,
    "int64Max": 9223372036854775807, "uint64Max": 18446744073709551615, "fraction": 0.25,
    "list": [10, 20, {"deep": "third"}],
    "nested": {"inner": {"values": [[1, 2], [3, 4]]}}
  })");
  return document;
}

// Each outcome is written as text so that one table covers every type and form:
// a value, "none" for an empty array or object reference, "false" for a failed TryLookup,
// "raises <message>" for a JsonLookupError.
QString Describe(const QString& value) { return value; }
// Without this overload a bool would be promoted to int and print as 1 or 0, while the tables
// expect words.
QString Describe(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString Describe(std::int32_t value) { return QString::number(value); }
// This overload and the one above need distinct types, so the file builds only where std::intptr_t
// is not the same type as std::int32_t, as on 64-bit Linux.
QString Describe(std::intptr_t value) { return QString::number(value); }
// Called with no arguments, dump() writes compact JSON without spaces, so the expected texts have
// to be written that way too, as in [1,2].
QString Describe(const Json* value) {
  return value == nullptr ? QStringLiteral("none") : QString::fromStdString(value->dump());
}
// The text keeps only the JSON, not which reference type held it, so rows tell arrays from objects
// by their brackets or braces.
QString Describe(JsonArrayRef value) { return Describe(value.value); }
QString Describe(JsonObjectRef value) { return Describe(value.value); }

// A fallback that no document value equals, so the table shows when it was returned.
template <typename T>
T Fallback();
// The primary template above has no body, so using a type in OrFallback or Try without adding a
// specialization breaks the build instead of yielding some default.
template <>
QString Fallback<QString>() {
  return QStringLiteral("fallback");
}
// Both boolean values occur in the document, so here the path has to show that the fallback was
// used: "nothing" is null and gives true, while "off" gives its own false.
template <>
bool Fallback<bool>() {
  return true;
}
template <>
std::int32_t Fallback<std::int32_t>() {
  return -1;
}
// Try starts from this value, so a TryLookup that returned true without writing its output would
// show -2 where the row expects -7.
template <>
std::intptr_t Fallback<std::intptr_t>() {
  return -2;
}
// An empty reference holds a null pointer, which Describe writes as "none". No JSON text reads
// like that, so it cannot be mistaken for a found value.
template <>
JsonArrayRef Fallback<JsonArrayRef>() {
  return {};
}
template <>
JsonObjectRef Fallback<JsonObjectRef>() {
  return {};
}

// The lookup has to happen inside run, because only errors raised during that call are caught. An
// exception of an unrelated type passes through and fails the test.
template <typename Run>
QString OutcomeOf(Run run) {
  try {
    return run();
  } catch (const JsonLookupError& error) {
    return QStringLiteral("raises ") + error.message();
  }
}

// The document is fetched inside instead of being a parameter, so each instantiation has the plain
// signature that LookupCase::run can point to. The same holds for the two wrappers below.
template <typename T>
QString Required(std::string_view path) {
  return OutcomeOf([&] { return Describe(Lookup<T>(Document(), path)); });
}

// An absent path and a null value both give the fallback, but a value that is present and cannot
// be converted still raises, as "word" does for an integer.
template <typename T>
QString OrFallback(std::string_view path) {
  return OutcomeOf([&] { return Describe(LookupOr<T>(Document(), path, Fallback<T>())); });
}

template <typename T>
QString Try(std::string_view path) {
  // TryLookup reports a failed lookup through its return value. No "try" row expects a "raises"
  // text, so an error that escaped from it would show up as a mismatch.
  return OutcomeOf([&] {
    T out = Fallback<T>();
    return TryLookup<T>(Document(), path, out) ? Describe(out) : QStringLiteral("false");
  });
}

struct LookupCase {
  // Used only when a case is printed. The function that runs is chosen by run, so the two must be
  // kept in step by hand when a row is added.
  const char* form;
  QString (*run)(std::string_view);
  const char* path;
  const char* expected;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay in the
// same namespace as LookupCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LookupCase& c, std::ostream* out) {
  *out << c.form << "(\"" << c.path << "\") -> " << c.expected;
}

class JsonLookupTest : public testing::TestWithParam<LookupCase> {};

TEST_P(JsonLookupTest, GivesTheExpectedOutcome) {
  const LookupCase& c = GetParam();
  // The expected text is decoded as UTF-8 because the title row holds letters outside ASCII.
  EXPECT_EQ(c.run(c.path), QString::fromUtf8(c.expected));
}

// This message covers two different refusals: 1.5 has a fractional part, and 3000000000 is above
// the 32-bit maximum of 2147483647.
constexpr const char* kNumberToInteger =
    "raises Conversion from number to integer is not supported";
constexpr const char* kStringToInteger =
    "raises Conversion from string to integer is not supported";

// Numbers and booleans convert to text, and 12.0 keeps its decimal point. Null depends on the
// form: Required and Try give an empty string, while OrFallback gives the fallback. A present
// empty string does not count as missing, so "empty" wins over the fallback. Arrays and objects do
// not convert, which raises in the first two forms and gives false in Try.
INSTANTIATE_TEST_SUITE_P(
    Text, JsonLookupTest,
    testing::Values(LookupCase{"text", Required<QString>, "name", "Vintra"},
                    LookupCase{"text", Required<QString>, "title", "Tiếng Việt"},
                    LookupCase{"text", Required<QString>, "count", "124"},
                    LookupCase{"text", Required<QString>, "ratio", "1.5"},
                    LookupCase{"text", Required<QString>, "whole", "12.0"},
                    LookupCase{"text", Required<QString>, "uint64Max", "18446744073709551615"},
                    LookupCase{"text", Required<QString>, "flag", "true"},
                    LookupCase{"text", Required<QString>, "nothing", ""},
                    LookupCase{"text", Required<QString>, "list[2].deep", "third"},
                    LookupCase{"text", Required<QString>, "absent",
                               "raises Value 'absent' not found"},
                    LookupCase{"text", Required<QString>, "list",
                               "raises Conversion from array to text is not supported"},
                    LookupCase{"text", Required<QString>, "nested",
                               "raises Conversion from object to text is not supported"},
                    LookupCase{"text or", OrFallback<QString>, "absent", "fallback"},
                    LookupCase{"text or", OrFallback<QString>, "nothing", "fallback"},
                    LookupCase{"text or", OrFallback<QString>, "empty", ""},
                    LookupCase{"text or", OrFallback<QString>, "count", "124"},
                    LookupCase{"text or", OrFallback<QString>, "list",
                               "raises Conversion from array to text is not supported"},
                    LookupCase{"try text", Try<QString>, "name", "Vintra"},
                    LookupCase{"try text", Try<QString>, "nothing", ""},
                    LookupCase{"try text", Try<QString>, "absent", "false"},
                    LookupCase{"try text", Try<QString>, "nested", "false"}));

// An integer can come from a number without a fraction (12.0 gives 12), a boolean, or a string
// that is entirely a decimal integer with an optional minus sign. " 12", "12.5" and "" are refused
// outright, not read as far as they make sense. The range depends on the target type: 3000000000
// is too big for 32 bits but fits the pointer-sized type, while 18446744073709551615 exceeds even
// that type's 9223372036854775807. Unlike text, null does not convert, so Required raises and Try
// gives false.
INSTANTIATE_TEST_SUITE_P(
    Integers, JsonLookupTest,
    testing::Values(LookupCase{"integer", Required<std::int32_t>, "count", "124"},
                    LookupCase{"integer", Required<std::int32_t>, "digits", "12"},
                    LookupCase{"integer", Required<std::int32_t>, "negativeDigits", "-7"},
                    LookupCase{"integer", Required<std::int32_t>, "negativeNumber", "-3"},
                    LookupCase{"integer", Required<std::int32_t>, "whole", "12"},
                    LookupCase{"integer", Required<std::int32_t>, "flag", "1"},
                    LookupCase{"integer", Required<std::int32_t>, "off", "0"},
                    LookupCase{"integer", Required<std::int32_t>, "list[1]", "20"},
                    LookupCase{"integer", Required<std::int32_t>, "nested.inner.values[1][0]", "3"},
                    LookupCase{"integer", Required<std::int32_t>, "ratio", kNumberToInteger},
                    LookupCase{"integer", Required<std::int32_t>, "big", kNumberToInteger},
                    LookupCase{"integer", Required<std::int32_t>, "word", kStringToInteger},
                    LookupCase{"integer", Required<std::int32_t>, "spaced", kStringToInteger},
                    LookupCase{"integer", Required<std::int32_t>, "decimal", kStringToInteger},
                    LookupCase{"integer", Required<std::int32_t>, "empty", kStringToInteger},
                    LookupCase{"integer", Required<std::int32_t>, "nested",
                               "raises Conversion from object to integer is not supported"},
                    LookupCase{"integer", Required<std::int32_t>, "nothing",
                               "raises Conversion from null to integer is not supported"},
                    LookupCase{"integer or", OrFallback<std::int32_t>, "absent", "-1"},
                    LookupCase{"integer or", OrFallback<std::int32_t>, "nothing", "-1"},
                    LookupCase{"integer or", OrFallback<std::int32_t>, "word", kStringToInteger},
                    LookupCase{"try integer", Try<std::int32_t>, "digits", "12"},
                    LookupCase{"try integer", Try<std::int32_t>, "word", "false"},
                    LookupCase{"try integer", Try<std::int32_t>, "nothing", "false"},
                    LookupCase{"try integer", Try<std::int32_t>, "big", "false"},
                    LookupCase{"pointer", Required<std::intptr_t>, "big", "3000000000"},
                    LookupCase{"pointer", Required<std::intptr_t>, "int64Max",
                               "9223372036854775807"},
                    LookupCase{"pointer", Required<std::intptr_t>, "uint64Max",
                               "raises Conversion from number to pointer-sized integer is not "
                               "supported"},
                    LookupCase{"try pointer", Try<std::intptr_t>, "negativeDigits", "-7"}));

// A number is true when it is not zero, tested without rounding, so 0.25 gives true. A string
// converts only if it spells a boolean, with "TRUE" accepted as well as "false"; "12" therefore
// raises although the number 124 gives true. In the fallback rows null takes the fallback, but a
// stored false is a real value and is returned.
INSTANTIATE_TEST_SUITE_P(
    Booleans, JsonLookupTest,
    testing::Values(LookupCase{"boolean", Required<bool>, "flag", "true"},
                    LookupCase{"boolean", Required<bool>, "off", "false"},
                    LookupCase{"boolean", Required<bool>, "count", "true"},
                    LookupCase{"boolean", Required<bool>, "zero", "false"},
                    LookupCase{"boolean", Required<bool>, "fraction", "true"},
                    LookupCase{"boolean", Required<bool>, "upperTrue", "true"},
                    LookupCase{"boolean", Required<bool>, "lowerFalse", "false"},
                    LookupCase{"boolean", Required<bool>, "digits",
                               "raises Conversion from string to boolean is not supported"},
                    LookupCase{"boolean", Required<bool>, "list",
                               "raises Conversion from array to boolean is not supported"},
                    LookupCase{"boolean or", OrFallback<bool>, "nothing", "true"},
                    LookupCase{"boolean or", OrFallback<bool>, "off", "false"},
                    LookupCase{"try boolean", Try<bool>, "word", "false"}));

// The kinds are not converted into each other, so an object is refused as an array and the
// reverse. Try answers false both for list[1], which exists but is the number 20, and for a path
// that is absent. Null raises in the required form and gives the empty reference in the fallback
// form.
INSTANTIATE_TEST_SUITE_P(
    ArraysAndObjects, JsonLookupTest,
    testing::Values(LookupCase{"array", Required<JsonArrayRef>, "list",
                               R"([10,20,{"deep":"third"}])"},
                    LookupCase{"array", Required<JsonArrayRef>, "nested.inner.values[0]", "[1,2]"},
                    LookupCase{"array", Required<JsonArrayRef>, "nested",
                               "raises Conversion from object to array is not supported"},
                    LookupCase{"array", Required<JsonArrayRef>, "name",
                               "raises Conversion from string to array is not supported"},
                    LookupCase{"try array", Try<JsonArrayRef>, "list[1]", "false"},
                    LookupCase{"try array", Try<JsonArrayRef>, "absent", "false"},
                    LookupCase{"object", Required<JsonObjectRef>, "list[2]", R"({"deep":"third"})"},
                    LookupCase{"object", Required<JsonObjectRef>, "list",
                               "raises Conversion from array to object is not supported"},
                    LookupCase{"object", Required<JsonObjectRef>, "nothing",
                               "raises Conversion from null to object is not supported"},
                    LookupCase{"object or", OrFallback<JsonObjectRef>, "absent", "none"},
                    LookupCase{"object or", OrFallback<JsonObjectRef>, "nothing", "none"},
                    LookupCase{"object or", OrFallback<JsonObjectRef>, "nested.inner",
                               R"({"values":[[1,2],[3,4]]})"}));

TEST(JsonLookupMissingTest, RequiredFormNamesThePathForEveryType) {
  // The list has three elements, so the walk already stops at index 7, yet the message must quote
  // the whole path and not just the step that failed.
  const char* path = "list[7].name";
  const QString expected = QStringLiteral("raises Value 'list[7].name' not found");
  EXPECT_EQ(Required<QString>(path), expected);
  EXPECT_EQ(Required<bool>(path), expected);
  EXPECT_EQ(Required<std::int32_t>(path), expected);
  EXPECT_EQ(Required<std::intptr_t>(path), expected);
  EXPECT_EQ(Required<JsonArrayRef>(path), expected);
  EXPECT_EQ(Required<JsonObjectRef>(path), expected);
}

TEST(JsonLookupMissingTest, ErrorIsAJsonLookupError) {
  try {
    Lookup<QString>(Document(), "absent");
    FAIL() << "no error raised";
  } catch (const Error& error) {
    // The error is caught through its base Error, so this also requires typeName() to report the
    // concrete type from there.
    EXPECT_EQ(error.typeName(), "JsonLookupError");
  }
}

// Addresses are compared, not contents, because a copy of the array would be equal and still break
// callers that rely on the reference pointing into their document.
TEST(JsonLookupRefTest, PointsIntoTheLookedUpValue) {
  const Json& document = Document();
  EXPECT_EQ(Lookup<JsonArrayRef>(document, "list").value, &document["list"]);
  // The empty path names the very value that was passed in.
  EXPECT_EQ(Lookup<JsonObjectRef>(document, "").value, &document);
  EXPECT_EQ(&Lookup<JsonObjectRef>(document, "nested")->at("inner"), &document["nested"]["inner"]);
}

// Covers three reasons to fail: a value of the wrong kind, an absent path and a number out of
// range.
TEST(JsonTryLookupTest, LeavesTheOutputAloneWhenItFails) {
  QString text = QStringLiteral("kept");
  EXPECT_FALSE(TryLookup(Document(), "nested", text));
  EXPECT_FALSE(TryLookup(Document(), "absent", text));
  EXPECT_EQ(text, QStringLiteral("kept"));
  std::int32_t number = 5;
  // A lookup that stored the number before checking its range would typically leave 3000000000 -
  // 4294967296 = -1294967296 here.
  EXPECT_FALSE(TryLookup(Document(), "big", number));
  EXPECT_EQ(number, 5);
}

struct PathCase {
  const char* path;
  const char* expected;  // the value's JSON text, or nullptr when the path names nothing
};

// A null char pointer must not be streamed, so a path that names nothing is printed as a word.
void PrintTo(const PathCase& c, std::ostream* out) {
  *out << '"' << c.path << "\" -> " << (c.expected ? c.expected : "nothing");
}

class JsonPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(JsonPathTest, FindsTheNamedValue) {
  static const Json document =
      ParseJson(R"({"a": {"b": [0, 1, {"c": "deep"}]}, "list": [[5, 6], {"x": 7}], "s": "text"})");
  const PathCase& c = GetParam();
  const Json* found = FindJsonPath(document, c.path);
  if (c.expected == nullptr) {
    // The streamed message is evaluated only if the check fails, and in that case found is not
    // null, so dump() has an object to work on.
    EXPECT_EQ(found, nullptr) << found->dump();
  } else {
    // An ASSERT is needed because it leaves the test at once, before the next line dereferences
    // found.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->dump(), c.expected);
  }
}

// The nullptr rows pin down the path syntax. An index is plain digits between brackets, so a sign,
// a space, a trailing letter or nothing at all finds no value, and an index too large for 64 bits
// must not wrap round to a valid one. A name step needs an object and an index step needs an
// array, which rules out s.length, s[0] and list.x. Empty names are refused at the start, middle
// and end of a path, and a name after a bracket needs its dot: list[1].x gives 7, list[1]x
// nothing.
INSTANTIATE_TEST_SUITE_P(Paths, JsonPathTest,
                         testing::Values(PathCase{"a.b[2].c", R"("deep")"}, PathCase{"a.b[0]", "0"},
                                         PathCase{"list[0][1]", "6"}, PathCase{"list[1].x", "7"},
                                         PathCase{"s", R"("text")"}, PathCase{"list[2]", nullptr},
                                         PathCase{"a.b[3]", nullptr}, PathCase{"s.length", nullptr},
                                         PathCase{"s[0]", nullptr}, PathCase{"a[0]", nullptr},
                                         PathCase{"list.x", nullptr}, PathCase{"nowhere", nullptr},
                                         PathCase{"a[x]", nullptr}, PathCase{"a.b[", nullptr},
                                         PathCase{"a.b[]", nullptr}, PathCase{"a.b[-1]", nullptr},
                                         PathCase{"a.b[+1]", nullptr}, PathCase{"a.b[ 1]", nullptr},
                                         PathCase{"a.b[1x]", nullptr},
                                         PathCase{"a.b[99999999999999999999999]", nullptr},
                                         PathCase{"list[1]x", nullptr}, PathCase{".a", nullptr},
                                         PathCase{"a.", nullptr}, PathCase{"a..b", nullptr}));

// The cases above are registered under Paths/JsonPathTest, so this plain TEST can share the suite
// name without clashing with their fixture class. When the root is an array, a path begins
// directly with an index.
TEST(JsonPathTest, EmptyPathAndRootIndexes) {
  const Json document = ParseJson(R"([{"x": 1}, [2, 3]])");
  EXPECT_EQ(FindJsonPath(document, ""), &document);
  EXPECT_EQ(Lookup<std::int32_t>(document, "[0].x"), 1);
  EXPECT_EQ(Lookup<std::int32_t>(document, "[1][1]"), 3);
  EXPECT_EQ(FindJsonPath(document, "x"), nullptr);
}

// A parser that kept members in a sorted map would write alpha before zeta, and a before b in the
// inner object.
TEST(ParseJsonTest, KeepsMemberOrder) {
  const Json document = ParseJson(R"({"zeta": 1, "alpha": 2, "mid": {"b": 3, "a": 4}})");
  EXPECT_EQ(document.dump(), R"({"zeta":1,"alpha":2,"mid":{"b":3,"a":4}})");
}

TEST(ParseJsonTest, RejectsTextThatIsNotJson) {
  // The fifth text holds a complete value followed by x, so the parser must insist on using up its
  // whole input. In the last one the quotes match, but the byte FF cannot occur in UTF-8.
  for (const char* text : {"", "{", R"({"a": })", "tru", R"({"a": 1} x)", "\"\xFF\""}) {
    try {
      ParseJson(text);
      // Unlike FAIL, this records the failure and lets the loop go on to the remaining texts.
      ADD_FAILURE() << "parsed: " << text;
    } catch (const JsonParseError& error) {
      // Only the beginning of the message is fixed; the details after it are left open.
      EXPECT_TRUE(error.message().startsWith(QStringLiteral("Invalid JSON text: parse error")))
          << error.what();
    }
  }
}

}  // namespace
}  // namespace vintra
