#include "service/sandbox/game_socket_input.h"

namespace vintra::service {

GameSocketInput::Part GameSocketInput::next() {
  if (mayBePolicyRequest_) {
    if (pending_.starts_with(kPolicyFileRequest)) return {Kind::PolicyRequest, {}};
    if (kPolicyFileRequest.starts_with(pending_)) return {};  // still the request, or empty
    mayBePolicyRequest_ = false;
  }
  const std::size_t end = pending_.find('\n');
  if (end == std::string::npos) {
    // A "\r" may still come before the "\n" of a line of the longest length.
    return pending_.size() > kLongestGameSocketLine + 1 ? Part{Kind::TooLong, {}} : Part{};
  }
  std::string line = pending_.substr(0, end);
  pending_.erase(0, end + 1);
  if (line.ends_with('\r')) line.pop_back();
  if (line.size() > kLongestGameSocketLine) return {Kind::TooLong, {}};
  return {Kind::Line, std::move(line)};
}

}  // namespace vintra::service
