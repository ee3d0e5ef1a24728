#include <benchmark/benchmark.h>

#include <string_view>

#include "codec/flash_packet.h"
#include "codec/json_lookup.h"

namespace vintra {
namespace {

// A tool-module event as the player sends it: the envelope's JSON text XML-escaped inside one
// string argument.
const QString kModuleLoadedRequest = QStringLiteral(
    R"(<invoke name="_tool_client_msg" returntype="xml"><arguments><string>)"
    R"({&quot;event&quot;:&quot;moduleLoaded&quot;,&quot;data&quot;:{&quot;name&quot;:)"
    R"(&quot;bag&quot;,&quot;version&quot;:3}})"
    R"(</string></arguments></invoke>)");

// Decoding one incoming event up to its name: read the packet, take its argument, parse the
// envelope and look up "event".
QString DecodeEventName(const QString& request) {
  TFlashPacket packet = TFlashPacket::FromXML(request);
  const QByteArray envelopeText = packet.GetString().toUtf8();
  const Json envelope = ParseJson(std::string_view(envelopeText.constData(), envelopeText.size()));
  return Lookup<QString>(envelope, "event");
}

void BM_DecodeToolClientMessage(benchmark::State& state) {
  if (DecodeEventName(kModuleLoadedRequest) != QStringLiteral("moduleLoaded")) {
    state.SkipWithError("the request did not decode to its event name");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeEventName(kModuleLoadedRequest));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeToolClientMessage);

}  // namespace
}  // namespace vintra
