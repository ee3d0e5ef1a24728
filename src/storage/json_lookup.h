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

// Typed lookups by path: member names separated by ".", "[n]" for the n-th array element, the
// empty path for the value itself. Three forms that differ only on a missing path:
//   Lookup      raises JsonLookupError "Value '<path>' not found";
//   LookupOr    returns the fallback (also for JSON null);
//   TryLookup   returns false.
// A value of a kind that cannot become T raises JsonLookupError
// "Conversion from <kind> to <type> is not supported" (TryLookup returns false instead).
// T is one of QString, bool, std::int32_t, std::intptr_t, JsonArrayRef, JsonObjectRef.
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
