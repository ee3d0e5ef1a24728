#include <cstddef>
#include <cstdint>

#include "base/error.h"
#include "codec/flash_packet.h"

// Any bytes may arrive as a request from the movie. Reading must either work or raise the
// system's own error; a packet that was read drains cleanly, and once written it reads back the
// same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vintra::TFlashPacket;
  const QString request =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  TFlashPacket packet;
  try {
    packet = TFlashPacket::FromXML(request);
  } catch (const vintra::Error&) {
    return 0;
  }

  while (packet.Index < packet.arguments.size()) packet.GetString();
  if (!packet.GetString().isEmpty() || packet.Index != packet.arguments.size()) __builtin_trap();

  QString rewritten;
  try {
    rewritten = packet.ToString();
  } catch (const vintra::XmlError&) {
    return 0;  // a name that would need escaping is refused
  }
  const TFlashPacket reread = TFlashPacket::FromXML(rewritten);
  if (reread.InvokeName != packet.InvokeName || reread.arguments != packet.arguments) {
    __builtin_trap();
  }
  return 0;
}
