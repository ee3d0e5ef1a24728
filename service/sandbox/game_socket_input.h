#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vintra::service {

// The longest line the game socket takes, without its line end.
inline constexpr std::size_t kLongestGameSocketLine = 4096;

// Flash's socket policy request: the player sends it, ended by a NUL byte, as a connection's
// first bytes, and expects the policy document back instead of the game's own protocol.
inline constexpr std::string_view kPolicyFileRequest{"<policy-file-request/>\0", 23};

// Splits what a game-socket client sends into its parts: a policy request (only as the
// connection's very first bytes), then lines ended by "\n", a "\r" before it dropped. Bytes are
// added as they arrive; next() hands out each complete part in order.
class GameSocketInput {
 public:
  enum class Kind {
    NeedMore,       // no complete part yet
    PolicyRequest,  // exactly kPolicyFileRequest came first
    Line,           // one line, in `line`
    TooLong,        // a line longer than kLongestGameSocketLine: the connection is to be closed
  };
  struct Part {
    Kind kind = Kind::NeedMore;
    std::string line;
  };

  void append(std::string_view bytes) { pending_.append(bytes); }
  Part next();

 private:
  std::string pending_;
  bool mayBePolicyRequest_ = true;
};

}  // namespace vintra::service
