#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "service/http/http_request.h"

// What the service takes apart in a request head and a form body: the target's path and query,
// form fields and cookies. Any bytes must parse. Values that are written out as a client writes
// them (every byte but the unreserved ones as %XX) must come back exactly, and headers must be
// found whatever the letter case of their names.
namespace {

using vintra::service::HttpParams;
using vintra::service::HttpRequest;

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (true) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

bool IsUnreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

std::string Escaped(std::string_view text, bool keepSlash) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string escaped;
  for (const char c : text) {
    if (IsUnreserved(c) || (keepSlash && c == '/')) {
      escaped += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      escaped += {'%', kDigits[byte >> 4], kDigits[byte & 15]};
    }
  }
  return escaped;
}

std::string SwappedCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

// Any bytes as a target, a form body and a Cookie header.
void ParseRaw(std::string_view input) {
  HttpRequest request;
  vintra::service::ParseTarget(input, request);
  request.headers.emplace("content-type", "application/x-www-form-urlencoded");
  request.headers.emplace("cookie", std::string(input));
  request.body = std::string(input);
  vintra::service::AddFormParams(request);
  request.cookie(input.substr(0, input.find('=')));
}

// The first line is a path, the others alternate names and values; the same pairs go in the query,
// the form body and (for names a cookie may have) the Cookie header.
void CheckWrittenValues(const std::vector<std::string_view>& lines) {
  const std::string_view path = lines[0];
  std::string target = Escaped(path, true) + '?';
  std::string form;
  HttpParams expected;
  for (std::size_t at = 1; at + 1 < lines.size(); at += 2) {
    const std::string pair = Escaped(lines[at], false) + '=' + Escaped(lines[at + 1], false) + '&';
    target += pair;
    form += pair;
    expected.emplace(lines[at], lines[at + 1]);
  }
  HttpRequest request;
  vintra::service::ParseTarget(target, request);
  if (request.path != path || request.params != expected) __builtin_trap();

  request.params.clear();
  request.headers.emplace("Content-Type", "application/x-www-form-urlencoded; charset=UTF-8");
  request.body = form;
  vintra::service::AddFormParams(request);
  if (request.params != expected) __builtin_trap();
  if (request.header("CONTENT-TYPE") != request.header(SwappedCase("Content-Type"))) {
    __builtin_trap();
  }

  // A cookie as a server sets it: a name of letters and digits, a value of unreserved bytes.
  if (lines.size() >= 3 && !lines[1].empty() && Escaped(lines[1], false) == lines[1]) {
    const std::string name(lines[1]);
    const std::string value = Escaped(lines[2], false);
    request.headers.emplace("Cookie", "other=1; " + name + '=' + value + "; " + name + "=later");
    const std::string found = request.cookie(name);
    if (name != "other" && found != value) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ParseRaw(input);
  CheckWrittenValues(Lines(input));
  return 0;
}
