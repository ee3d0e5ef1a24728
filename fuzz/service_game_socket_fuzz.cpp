#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "service/sandbox/game_socket_input.h"

// What a game-socket client sends arrives in pieces of any size. The parts handed out must not
// depend on where the pieces were cut: the input taken whole and taken in pieces (the first byte
// picks their size) give the same parts, and no line is ever longer than the limit.
namespace {

using vintra::service::GameSocketInput;
using Part = GameSocketInput::Part;

bool Ends(const Part& part) {
  return part.kind == GameSocketInput::Kind::TooLong ||
         part.kind == GameSocketInput::Kind::PolicyRequest;
}

// Takes every complete part, up to one that ends the connection.
void Drain(GameSocketInput& input, std::vector<Part>& parts) {
  while (parts.empty() || !Ends(parts.back())) {
    Part part = input.next();
    if (part.kind == GameSocketInput::Kind::NeedMore) return;
    if (part.line.size() > vintra::service::kLongestGameSocketLine) __builtin_trap();
    parts.push_back(std::move(part));
  }
}

std::vector<Part> PartsOf(std::string_view bytes, std::size_t pieceSize) {
  GameSocketInput input;
  std::vector<Part> parts;
  for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
    input.append(bytes.substr(at, pieceSize));
    Drain(input, parts);
    if (!parts.empty() && Ends(parts.back())) break;
  }
  return parts;
}

bool Same(const std::vector<Part>& a, const std::vector<Part>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t at = 0; at < a.size(); ++at) {
    if (a[at].kind != b[at].kind || a[at].line != b[at].line) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t pieceSize = data[0] % 64 + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (!Same(PartsOf(bytes, bytes.size() + 1), PartsOf(bytes, pieceSize))) __builtin_trap();
  return 0;
}
