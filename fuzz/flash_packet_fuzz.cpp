#include <cstddef>
#include <cstdint>

#include "base/error.h"
#include "codec/flash_packet.h"

namespace {

// The game window's view: a packet that was read drains cleanly, and once written it reads back
// the same.
void CheckPacket(const QString& request) {
  using vintra::TFlashPacket;
  TFlashPacket packet;
  try {
    packet = TFlashPacket::FromXML(request);
  } catch (const vintra::Error&) {
    return;
  }

  while (packet.Index < packet.arguments.size()) packet.GetString();
  if (!packet.GetString().isEmpty() || packet.Index != packet.arguments.size()) __builtin_trap();

  QString rewritten;
  try {
    rewritten = packet.ToString();
  } catch (const vintra::XmlError&) {
    return;  // a name that would need escaping is refused
  }
  const TFlashPacket reread = TFlashPacket::FromXML(rewritten);
  if (reread.InvokeName != packet.InvokeName || reread.arguments != packet.arguments) {
    __builtin_trap();
  }
}

// The player host's view: a call that was read, once written, reads back the same.
void CheckCall(const QString& request) {
  vintra::ExternalCall call;
  try {
    call = vintra::ReadInvokeRequest(request);
  } catch (const vintra::Error&) {
    return;
  }
  if (vintra::ReadInvokeRequest(vintra::WriteInvokeRequest(call)) != call) __builtin_trap();
}

}  // namespace

// Any bytes may arrive as a request from the movie, or from the game window. Reading must either
// work or raise the system's own error.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString request =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  CheckPacket(request);
  CheckCall(request);
  return 0;
}
