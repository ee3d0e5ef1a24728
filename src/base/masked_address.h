#pragma once

#include <string>
#include <string_view>

namespace vintra {

// The address with the service keys it carries written as "{key}", so that it can be logged:
// every value of a query parameter named "key", and the key in "/api/autoboss/<key>" ("save" and
// "remove" under that prefix are operations, not keys), and every run of 32 or more hexadecimal
// digits (plain or percent-encoded), the shape of a key, wherever it stands. The address is a path
// or a whole "scheme://host/path" address, either with an optional query and fragment; names and
// the path are compared percent-decoded, everything else is kept as written.
//   MaskedAddress("/api/zusername/list?key=0f3a&t=1") == "/api/zusername/list?key={key}&t=1"
//   MaskedAddress("https://host/api/autoboss/0f3a") == "https://host/api/autoboss/{key}"
std::string MaskedAddress(std::string_view address);

}  // namespace vintra
