#pragma once

#include <QString>
#include <string>

#include "codec/json_lookup.h"

namespace vintra {

// Writes JSON the way every text that the system sends must look: compact, members in the order
// they were inserted, and pure ASCII. '"', '\' and '/' get a reverse solidus; \b \t \n \f \r use
// their short escapes; every other character below U+0020 and every character above U+007F is
// written as \u and four upper-case hexadecimal digits (a surrogate pair above U+FFFF); U+007F
// stays as it is. Strings are read as UTF-8; bytes that are not valid UTF-8 are written as \uFFFD.
// Numbers, true, false and null are written as the JSON library writes them.
std::string WriteAsciiJson(const Json& value);

// A JSON string literal of the text, escaped as above: for placing text into page scripts. Each
// UTF-16 unit is written on its own, so a lone surrogate comes out as \u and its own value.
std::string AsciiJsonString(const QString& text);

}  // namespace vintra
