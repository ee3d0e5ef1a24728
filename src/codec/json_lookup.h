#pragma once

#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

namespace vintra {

// Every JSON value of the system keeps its members in the order they were written.
using Json = nlohmann::ordered_json;

// An array or object found by a lookup. It points into the value it came from, which owns it.
struct JsonArrayRef {
  const Json* value = nullptr;
  const Json& operator*() const { return *value; }
  const Json* operator->() const { return value; }
};
struct JsonObjectRef {
  const Json* value = nullptr;
  const Json& operator*() const { return *value; }
  const Json* operator->() const { return value; }
};

// Typed lookups by path: member names separated by ".", "[n]" for the n-th array element (from
// 0), the empty path for the value itself, e.g. "list[2].name" or "[0].x". A path that leads into
// a value that is not an object or array, an index out of range, and a malformed path ("a[x]",
// "a[", "a..b", "[0]b") all name nothing. Three forms that differ only on a missing path:
//   Lookup      raises JsonLookupError "Value '<path>' not found";
//   LookupOr    returns the fallback (also for JSON null);
//   TryLookup   returns false.
// A value of a kind that cannot become T raises JsonLookupError
// "Conversion from <kind> to <type> is not supported" (TryLookup returns false instead), where
// <kind> is one of null, boolean, number, string, array, object and <type> one of text, boolean,
// integer, pointer-sized integer, array, object.
// T is one of QString, bool, std::int32_t, std::intptr_t, JsonArrayRef, JsonObjectRef:
//   text      from a string; from a number or true/false as its JSON text (124 -> "124");
//             JSON null gives empty text in Lookup and TryLookup.
//   integers  from an integral number in range, true/false as 1/0, a string of decimal digits
//             with an optional "-" ("12" -> 12); fractions, other text and values out of range
//             cannot be converted.
//   boolean   from a number (nonzero is true), true/false, the string "true" or "false" in any
//             letter case.
//   array, object   only from a value of that kind.
// For the types other than text, JSON null is a kind that cannot be converted.
template <typename T>
T Lookup(const Json& root, std::string_view path);

template <typename T>
T LookupOr(const Json& root, std::string_view path, const T& fallback);

template <typename T>
bool TryLookup(const Json& root, std::string_view path, T& out);

// The value at a path, or nullptr when the path names nothing.
const Json* FindJsonPath(const Json& root, std::string_view path);

// Parses UTF-8 JSON text keeping member order; text that is not JSON raises JsonParseError.
Json ParseJson(std::string_view text);

}  // namespace vintra
