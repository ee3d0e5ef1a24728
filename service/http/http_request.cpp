/*
 * Takes request text apart into the fields that handlers read. ParseTarget fills the path and the
 * query's parameters; AddFormParams adds the body's fields to the same multimap, and needs the
 * headers and the body in the request by then. Malformed text raises no error: a broken escape is
 * kept as it came, an empty pair is skipped.
 */
#include "service/http/http_request.h"

#include <algorithm>
#include <cctype>

namespace vintra::service {

namespace {

// The -1 for anything but a hex digit is what makes DecodeUrl leave an escape undecoded.
int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

std::string FirstValue(const auto& map, const std::string& name) {
  const auto found = map.find(name);
  return found == map.end() ? std::string() : found->second;
}

std::string DecodeUrl(std::string_view text, bool plusIsSpace) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t index = 0; index < text.size(); ++index) {
    const char current = text[index];
    // Both digits must lie inside the text. In "%41", 0 + 2 < 3 holds and 4 * 16 + 1 = 65 gives
    // "A"; a cut-off "%4" is copied as it stands.
    if (current == '%' && index + 2 < text.size()) {
      const int high = HexValue(text[index + 1]);
      const int low = HexValue(text[index + 2]);
      if (high >= 0 && low >= 0) {
        decoded += static_cast<char>(high * 16 + low);
        index += 2;
        continue;
      }
    }
    decoded += plusIsSpace && current == '+' ? ' ' : current;
  }
  return decoded;
}

// Adds the name=value pairs of a query or form text, separated by "&".
void AddParams(std::string_view text, HttpParams& params) {
  while (!text.empty()) {
    const std::size_t ampersand = text.find('&');
    const std::string_view pair = text.substr(0, ampersand);
    text = ampersand == std::string_view::npos ? std::string_view() : text.substr(ampersand + 1);
    if (pair.empty()) continue;
    const std::size_t equals = pair.find('=');
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
    // Names and values are decoded only after the split, so an escaped "&" or "=" (%26, %3D) stays
    // part of its text. "a=1&&b" adds a with "1" and b with an empty value.
    params.emplace(DecodeUrl(pair.substr(0, equals), true), DecodeUrl(value, true));
  }
}

}  // namespace

bool CaseInsensitiveLess::operator()(std::string_view left, std::string_view right) const {
  return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                      [](char a, char b) {
                                        // Without the casts, bytes above 127 could reach tolower
                                        // as negative values, for which its behaviour is
                                        // undefined.
                                        return std::tolower(static_cast<unsigned char>(a)) <
                                               std::tolower(static_cast<unsigned char>(b));
                                      });
}

std::string HttpRequest::param(const std::string& name) const { return FirstValue(params, name); }

std::string HttpRequest::header(const std::string& name) const { return FirstValue(headers, name); }

std::string HttpRequest::cookie(std::string_view name) const {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  const std::string header = FirstValue(headers, "Cookie");
  std::string_view rest = header;
  while (!rest.empty()) {
    const std::size_t semicolon = rest.find(';');
    std::string_view pair = rest.substr(0, semicolon);
    rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    pair.remove_prefix(std::min(pair.find_first_not_of(kSpace), pair.size()));
    // In a pair of nothing but spaces the line above leaves no text; npos + 1 then wraps to 0 and
    // nothing more is cut.
    pair.remove_suffix(pair.size() - std::min(pair.find_last_not_of(kSpace) + 1, pair.size()));
    // The size check comes first so that pair[name.size()] exists. For the name "sid", "sid=a"
    // gives "a", while "sid2=a" has a "2" where the "=" must be and is passed over.
    if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=') {
      return std::string(pair.substr(name.size() + 1));
    }
  }
  return {};
}

void ParseTarget(std::string_view target, HttpRequest& request) {
  const std::size_t question = target.find('?');
  request.path = DecodeUrl(target.substr(0, question), false);
  if (question != std::string_view::npos) AddParams(target.substr(question + 1), request.params);
}

void AddFormParams(HttpRequest& request) {
  if (request.header("Content-Type").starts_with("application/x-www-form-urlencoded")) {
    AddParams(request.body, request.params);
  }
}

}  // namespace vintra::service
