#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"
#include "codec/ascii_json.h"
#include "codec/json_lookup.h"

// The first line of the input is a path, the rest JSON text. Every lookup form must agree with the
// others (TryLookup succeeds exactly when Lookup does not raise, with the same value), and every
// text the writer makes must be pure ASCII JSON that reads back and writes again the same way.
namespace {

using vintra::Json;

bool IsPureAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

template <typename T>
auto Identity(const T& value) {
  if constexpr (requires { value.value; }) {
    return value.value;
  } else {
    return value;
  }
}

template <typename T>
void CheckLookupForms(const Json& root, std::string_view path) {
  T tried{};
  const bool triedOk = vintra::TryLookup(root, path, tried);
  bool raised = false;
  T required{};
  try {
    required = vintra::Lookup<T>(root, path);
  } catch (const vintra::JsonLookupError&) {
    raised = true;
  }
  if (triedOk == raised || (triedOk && Identity(tried) != Identity(required))) __builtin_trap();
  try {
    const T fallback{};
    const T found = vintra::LookupOr(root, path, fallback);
    if (vintra::FindJsonPath(root, path) == nullptr && Identity(found) != Identity(fallback)) {
      __builtin_trap();
    }
  } catch (const vintra::JsonLookupError&) {
    if (triedOk) __builtin_trap();
  }
}

void CheckWriter(const Json& value) {
  const std::string written = vintra::WriteAsciiJson(value);
  if (!IsPureAscii(written)) __builtin_trap();
  // Throws (and so aborts the run) when the written text is not JSON.
  const Json reread = vintra::ParseJson(written);
  if (vintra::WriteAsciiJson(reread) != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = input.find('\n');
  const std::string_view path = lineEnd == std::string_view::npos ? "" : input.substr(0, lineEnd);
  const std::string_view text =
      lineEnd == std::string_view::npos ? input : input.substr(lineEnd + 1);

  // Any bytes, valid UTF-8 or not, make ASCII string literals.
  CheckWriter(Json(std::string(input)));
  if (!IsPureAscii(vintra::AsciiJsonString(
          QString::fromUtf8(input.data(), static_cast<qsizetype>(input.size()))))) {
    __builtin_trap();
  }

  Json root;
  try {
    root = vintra::ParseJson(text);
  } catch (const vintra::JsonParseError&) {
    return 0;
  }
  CheckLookupForms<QString>(root, path);
  CheckLookupForms<bool>(root, path);
  CheckLookupForms<std::int32_t>(root, path);
  CheckLookupForms<std::intptr_t>(root, path);
  CheckLookupForms<vintra::JsonArrayRef>(root, path);
  CheckLookupForms<vintra::JsonObjectRef>(root, path);
  CheckWriter(root);
  return 0;
}
