#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/error.h"
#include "codec/hex.h"

namespace {

bool IsHexDigit(QChar character) {
  const char16_t code = character.unicode();
  return (code >= u'0' && code <= u'9') || (code >= u'a' && code <= u'f') ||
         (code >= u'A' && code <= u'F');
}

}  // namespace

// Any text either converts, giving one byte per whole digit pair that reads back as the same
// digits in upper case, or raises CryptoError because some pair holds a non-digit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString pairs = text.left(text.size() / 2 * 2);
  const bool allDigits = std::all_of(pairs.begin(), pairs.end(), IsHexDigit);
  try {
    const QByteArray bytes = vintra::HexToBytes(text);
    if (!allDigits || bytes.size() != text.size() / 2) std::abort();
    if (vintra::BytesToHex(bytes) != pairs.toUpper()) std::abort();
  } catch (const vintra::CryptoError&) {
    if (allDigits) std::abort();
  }
  return 0;
}
