#include "codec/json_lookup.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "base/error.h"
#include "base/format_text.h"

namespace vintra {

namespace {

using Kind = Json::value_t;

// Stable names for the message "Conversion from <kind> to <type> is not supported".
const char* JsonKindName(const Json& value) {
  switch (value.type()) {
    case Kind::null:
      return "null";
    case Kind::boolean:
      return "boolean";
    case Kind::number_integer:
    case Kind::number_unsigned:
    case Kind::number_float:
      return "number";
    case Kind::string:
      return "string";
    case Kind::array:
      return "array";
    case Kind::object:
      return "object";
    case Kind::binary:
      return "binary";
    case Kind::discarded:
      break;
  }
  return "discarded";
}

template <typename T>
constexpr const char* kRequestedTypeName = nullptr;
template <>
constexpr const char* kRequestedTypeName<QString> = "text";
template <>
constexpr const char* kRequestedTypeName<bool> = "boolean";
template <>
constexpr const char* kRequestedTypeName<std::int32_t> = "integer";
template <>
constexpr const char* kRequestedTypeName<std::intptr_t> = "pointer-sized integer";
template <>
constexpr const char* kRequestedTypeName<JsonArrayRef> = "array";
template <>
constexpr const char* kRequestedTypeName<JsonObjectRef> = "object";

bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view lowerCaseWord) {
  if (text.size() != lowerCaseWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c =
        text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lowerCaseWord[i]) return false;
  }
  return true;
}

// Each conversion writes `out` only when it succeeds and reports whether it did.

bool ConvertJson(const Json& value, QString& out) {
  switch (value.type()) {
    case Kind::string:
      out = QString::fromStdString(value.get_ref<const std::string&>());
      return true;
    case Kind::number_integer:
      out = QString::number(value.get<std::int64_t>());
      return true;
    case Kind::number_unsigned:
      out = QString::number(value.get<std::uint64_t>());
      return true;
    case Kind::number_float:
      out = QString::fromStdString(value.dump());
      return true;
    case Kind::boolean:
      out = value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
      return true;
    default:
      return false;
  }
}

template <std::signed_integral Integer>
bool ConvertFloatToInteger(double number, Integer& out) {
  // Both bounds are powers of two, so they are exact as doubles.
  constexpr double lowest = static_cast<double>(std::numeric_limits<Integer>::min());
  if (std::trunc(number) != number || number < lowest || number >= -lowest) return false;
  out = static_cast<Integer>(number);
  return true;
}

template <std::signed_integral Integer>
bool ConvertTextToInteger(std::string_view text, Integer& out) {
  Integer number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
  out = number;
  return true;
}

template <std::signed_integral Integer, std::integral Stored>
bool ConvertStoredInteger(Stored number, Integer& out) {
  if (!std::in_range<Integer>(number)) return false;
  out = static_cast<Integer>(number);
  return true;
}

template <std::signed_integral Integer>
bool ConvertJsonToInteger(const Json& value, Integer& out) {
  switch (value.type()) {
    case Kind::number_integer:
      return ConvertStoredInteger(value.get<std::int64_t>(), out);
    case Kind::number_unsigned:
      return ConvertStoredInteger(value.get<std::uint64_t>(), out);
    case Kind::number_float:
      return ConvertFloatToInteger(value.get<double>(), out);
    case Kind::boolean:
      out = value.get<bool>() ? 1 : 0;
      return true;
    case Kind::string:
      return ConvertTextToInteger(value.get_ref<const std::string&>(), out);
    default:
      return false;
  }
}

bool ConvertJson(const Json& value, std::int32_t& out) { return ConvertJsonToInteger(value, out); }

bool ConvertJson(const Json& value, std::intptr_t& out) { return ConvertJsonToInteger(value, out); }

bool ConvertJson(const Json& value, bool& out) {
  switch (value.type()) {
    case Kind::boolean:
      out = value.get<bool>();
      return true;
    case Kind::number_integer:
      out = value.get<std::int64_t>() != 0;
      return true;
    case Kind::number_unsigned:
      out = value.get<std::uint64_t>() != 0;
      return true;
    case Kind::number_float:
      out = value.get<double>() != 0.0;
      return true;
    case Kind::string: {
      const std::string& text = value.get_ref<const std::string&>();
      if (EqualsIgnoringAsciiCase(text, "true")) {
        out = true;
        return true;
      }
      if (EqualsIgnoringAsciiCase(text, "false")) {
        out = false;
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

bool ConvertJson(const Json& value, JsonArrayRef& out) {
  if (!value.is_array()) return false;
  out.value = &value;
  return true;
}

bool ConvertJson(const Json& value, JsonObjectRef& out) {
  if (!value.is_object()) return false;
  out.value = &value;
  return true;
}

// JSON null reads as empty text; for every other type it is a kind that cannot be converted.
template <typename T>
bool ConvertFound(const Json& value, T& out) {
  if constexpr (std::is_same_v<T, QString>) {
    if (value.is_null()) {
      out.clear();
      return true;
    }
  }
  return ConvertJson(value, out);
}

template <typename T>
T ConvertOrRaise(const Json& value) {
  T out{};
  if (!ConvertFound(value, out)) {
    throw JsonLookupError(
        FormatText(QStringLiteral("Conversion from %0:s to %1:s is not supported"),
                   JsonKindName(value), kRequestedTypeName<T>));
  }
  return out;
}

}  // namespace

template <typename T>
T Lookup(const Json& root, std::string_view path) {
  const Json* found = FindJsonPath(root, path);
  if (found == nullptr) {
    throw JsonLookupError(FormatText(QStringLiteral("Value '%s' not found"), path));
  }
  return ConvertOrRaise<T>(*found);
}

template <typename T>
T LookupOr(const Json& root, std::string_view path, const T& fallback) {
  const Json* found = FindJsonPath(root, path);
  if (found == nullptr || found->is_null()) return fallback;
  return ConvertOrRaise<T>(*found);
}

template <typename T>
bool TryLookup(const Json& root, std::string_view path, T& out) {
  const Json* found = FindJsonPath(root, path);
  return found != nullptr && ConvertFound(*found, out);
}

#define VINTRA_INSTANTIATE_JSON_LOOKUPS(T)                         \
  template T Lookup<T>(const Json&, std::string_view);             \
  template T LookupOr<T>(const Json&, std::string_view, const T&); \
  template bool TryLookup<T>(const Json&, std::string_view, T&);

VINTRA_INSTANTIATE_JSON_LOOKUPS(QString)
VINTRA_INSTANTIATE_JSON_LOOKUPS(bool)
VINTRA_INSTANTIATE_JSON_LOOKUPS(std::int32_t)
VINTRA_INSTANTIATE_JSON_LOOKUPS(std::intptr_t)
VINTRA_INSTANTIATE_JSON_LOOKUPS(JsonArrayRef)
VINTRA_INSTANTIATE_JSON_LOOKUPS(JsonObjectRef)

#undef VINTRA_INSTANTIATE_JSON_LOOKUPS

}  // namespace vintra
