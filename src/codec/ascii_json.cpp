/*
 * Serialises JSON values and single strings as compact text made of ASCII characters alone. A
 * recursive walk over the value appends to one output string. UTF-8 strings are decoded to code
 * points and then escaped as UTF-16 units, while QString text, already in such units, goes
 * straight to the escaping step. Invalid bytes turn into replacement characters instead of
 * stopping the output.
 */
#include "codec/ascii_json.h"

#include <charconv>
#include <concepts>
#include <iterator>
#include <string_view>

namespace vintra {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Takes the four hexadecimal digits from the top down: 0x1EA5 gives 1, E, A, 5. The array has no
// terminating zero, so its size is exactly the six characters to append.
void AppendHexEscape(std::string& out, char16_t unit) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  const char escape[] = {'\\',
                         'u',
                         kHexDigits[(unit >> 12) & 0xF],
                         kHexDigits[(unit >> 8) & 0xF],
                         kHexDigits[(unit >> 4) & 0xF],
                         kHexDigits[unit & 0xF]};
  out.append(escape, sizeof escape);
}

// The short escapes must be tried first: \b, \t, \n, \f and \r also lie below 0x20 and would
// otherwise come out in the hexadecimal form.
void AppendEscapedUnit(std::string& out, char16_t unit) {
  switch (unit) {
    case u'"':
      out += "\\\"";
      return;
    case u'\\':
      out += "\\\\";
      return;
    case u'/':
      out += "\\/";
      return;
    case u'\b':
      out += "\\b";
      return;
    case u'\t':
      out += "\\t";
      return;
    case u'\n':
      out += "\\n";
      return;
    case u'\f':
      out += "\\f";
      return;
    case u'\r':
      out += "\\r";
      return;
    default:
      break;
  }
  // What passes to the other branch lies in 0x20 to 0x7F, so the cast to char loses nothing.
  if (unit < 0x20 || unit > 0x7F) {
    AppendHexEscape(out, unit);
  } else {
    out += static_cast<char>(unit);
  }
}

// Characters above U+FFFF are written as their UTF-16 surrogate pair.
void AppendEscapedCodePoint(std::string& out, char32_t codePoint) {
  if (codePoint <= 0xFFFF) {
    AppendEscapedUnit(out, static_cast<char16_t>(codePoint));
    return;
  }
  // U+1F600 leaves the offset 0xF600: its upper bits, 0x3D, give D83D and its lower ten, 0x200,
  // give DE00.
  const char32_t offset = codePoint - 0x10000;
  AppendHexEscape(out, static_cast<char16_t>(0xD800 + (offset >> 10)));
  AppendHexEscape(out, static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
}

// The length is the number of input bytes used up. It is at least 1 even for invalid input, which
// keeps the caller's loop moving.
struct DecodedCodePoint {
  char32_t codePoint;
  std::size_t length;
};

// Decodes the multi-byte UTF-8 sequence starting at `position`. Bytes that do not form a valid
// sequence (stray continuation bytes, overlong forms, surrogates, values above U+10FFFF, a cut-off
// end) become one U+FFFD for each longest invalid prefix, as Unicode recommends, so any byte
// string still gives pure ASCII output.
DecodedCodePoint DecodeUtf8Sequence(std::string_view bytes, std::size_t position) {
  const auto byteAt = [&](std::size_t index) { return static_cast<unsigned char>(bytes[index]); };
  const unsigned char lead = byteAt(position);
  std::size_t length = 0;
  char32_t codePoint = 0;
  // The range allowed for the next byte. Some lead bytes narrow it for the second byte, which is
  // where overlong forms, surrogates and too large values show.
  unsigned char lowest = 0x80;
  unsigned char highest = 0xBF;
  // C0 and C1 are left out because they could only begin overlong forms; they end in the last
  // branch, as do stray continuation bytes and F5 to FF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
    if (lead == 0xE0) lowest = 0xA0;   // overlong
    if (lead == 0xED) highest = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
    if (lead == 0xF0) lowest = 0x90;   // overlong
    if (lead == 0xF4) highest = 0x8F;  // above U+10FFFF
  } else {
    return {kReplacementCharacter, 1};
  }
  // Each further byte adds six bits: E1 BA A5 starts with 1, becomes 0x7A and then 0x1EA5.
  for (std::size_t i = 1; i < length; ++i) {
    if (position + i >= bytes.size()) return {kReplacementCharacter, i};
    const unsigned char next = byteAt(position + i);
    // The offending byte is not counted, so it is read afresh: E1 followed by 41 gives one U+FFFD
    // and then the letter A.
    if (next < lowest || next > highest) return {kReplacementCharacter, i};
    codePoint = (codePoint << 6) | (next & 0x3F);
    // The narrowed range holds for the second byte only.
    lowest = 0x80;
    highest = 0xBF;
  }
  return {codePoint, length};
}

void AppendUtf8String(std::string& out, std::string_view text) {
  // A lower bound: room for the quotes and unescaped text. Escapes can make the string grow
  // further.
  out.reserve(out.size() + text.size() + 2);
  out += '"';
  for (std::size_t position = 0; position < text.size();) {
    const auto byte = static_cast<unsigned char>(text[position]);
    // Below 0x80 a byte is a whole character and needs no decoding.
    if (byte < 0x80) {
      AppendEscapedUnit(out, byte);
      ++position;
      continue;
    }
    const DecodedCodePoint decoded = DecodeUtf8Sequence(text, position);
    AppendEscapedCodePoint(out, decoded.codePoint);
    position += decoded.length;
  }
  out += '"';
}

template <std::integral Integer>
void AppendInteger(std::string& out, Integer number) {
  // The longest 64-bit values take 20 characters, sign included. to_chars writes no terminating
  // zero, so the returned end pointer sets the length.
  char digits[24];
  const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
  out.append(digits, result.ptr);
}

// Calls itself for members and elements, so the stack depth follows the nesting of the value.
void AppendValue(std::string& out, const Json& value) {
  switch (value.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [name, member] : value.get_ref<const Json::object_t&>()) {
        if (!first) out += ',';
        first = false;
        AppendUtf8String(out, name);
        out += ':';
        AppendValue(out, member);
      }
      out += '}';
      return;
    }
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const Json& element : value.get_ref<const Json::array_t&>()) {
        if (!first) out += ',';
        first = false;
        AppendValue(out, element);
      }
      out += ']';
      return;
    }
    case Json::value_t::string:
      AppendUtf8String(out, value.get_ref<const std::string&>());
      return;
    case Json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Json::value_t::null:
      out += "null";
      return;
    case Json::value_t::number_integer:
      AppendInteger(out, value.get<std::int64_t>());
      return;
    // Kept apart from the signed case: 18446744073709551615 does not fit a signed 64-bit integer.
    case Json::value_t::number_unsigned:
      AppendInteger(out, value.get<std::uint64_t>());
      return;
    case Json::value_t::number_float:
    case Json::value_t::binary:
    case Json::value_t::discarded:
      // The library's own text for these is ASCII already (digits, "null" for non-finite).
      out += value.dump();
      return;
  }
}

}  // namespace

std::string WriteAsciiJson(const Json& value) {
  std::string out;
  out.reserve(128);
  AppendValue(out, value);
  return out;
}

// Surrogate pairs need no joining here: their two units become the same two escapes that the UTF-8
// path computes. An empty text gives just the two quotes.
std::string AsciiJsonString(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()) + 2);
  out += '"';
  for (const QChar c : text) AppendEscapedUnit(out, c.unicode());
  out += '"';
  return out;
}

}  // namespace vintra
