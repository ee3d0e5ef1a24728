/*
 * Checks how the bytes of a game socket are cut into lines, a policy request or a too-long
 * verdict, however they are split on arrival. Each case feeds its pieces to one input, drains the
 * parts after every piece and compares them as one readable text.
 */
#include "service/sandbox/game_socket_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vintra::service {
namespace {

using Kind = GameSocketInput::Kind;

// Every part the pieces give, in order, up to the first NeedMore or TooLong.
std::vector<GameSocketInput::Part> PartsOf(const std::vector<std::string>& pieces) {
  // One input takes all the pieces, so the start of a line waits in it until a later piece brings
  // the end.
  GameSocketInput input;
  std::vector<GameSocketInput::Part> parts;
  for (const std::string& piece : pieces) {
    input.append(piece);
    // A single piece can complete several lines, so parts are taken until the input asks for more
    // bytes.
    for (;;) {
      GameSocketInput::Part part = input.next();
      if (part.kind == Kind::NeedMore) break;
      parts.push_back(std::move(part));
      // The part has been moved into the vector, so its kind is read there. Nothing is read on
      // after a policy request or a line that is too long.
      if (parts.back().kind != Kind::Line) return parts;
    }
  }
  return parts;
}

std::string Describe(const std::vector<GameSocketInput::Part>& parts) {
  std::string text;
  for (const auto& part : parts) {
    switch (part.kind) {
      case Kind::Line:
        text += "line[" + part.line + "] ";
        break;
      case Kind::PolicyRequest:
        text += "policy ";
        break;
      case Kind::TooLong:
        text += "too-long ";
        break;
      case Kind::NeedMore:
        // PartsOf leaves this kind out, so an unfinished line shows up as an empty text and not as
        // this word.
        text += "need-more ";
        break;
    }
  }
  return text;
}

TEST(GameSocketInputTest, SplitsLinesAndKnowsThePolicyRequestOnlyAtTheStart) {
  // The constant includes the closing NUL: alone it makes a policy request, while the same words
  // ended by a newline are an ordinary line.
  const std::string request(kPolicyFileRequest);
  // The limit counts the text without its CR LF, so this length passes with both added, and a
  // longer line is refused even before its end arrives.
  const std::string longest(kLongestGameSocketLine, 'x');
  const struct {
    const char* label;
    std::vector<std::string> pieces;
    // Describe puts a space after every part, hence the space at the end of the expected texts.
    std::string parts;
  } cases[] = {
      {"lines, with and without CR", {"PING 1\nPING 2\r\n"}, "line[PING 1] line[PING 2] "},
      {"a line in pieces", {"PI", "NG", " 3\r", "\n"}, "line[PING 3] "},
      {"no line end yet", {"PING 4"}, ""},
      {"an empty line", {"\n"}, "line[] "},
      {"only the last CR goes", {"a\r\r\n"}, "line[a\r] "},
      {"the policy request", {request}, "policy "},
      {"the policy request in pieces",
       {"<policy-file-", "request/>", std::string(1, '\0')},
       "policy "},
      {"the policy request without its NUL",
       {"<policy-file-request/>\n"},
       "line[<policy-file-request/>] "},
      {"the policy request after a line",
       {"PING 5\n" + request + "\n"},
       "line[PING 5] line[" + request + "] "},
      {"a line of the longest length", {longest + "\r\n"}, "line[" + longest + "] "},
      {"one byte longer", {longest + "y\n"}, "too-long "},
      {"one byte longer, without its end yet", {longest + "yz"}, "too-long "},
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(example.label);
    EXPECT_EQ(Describe(PartsOf(example.pieces)), example.parts);
  }
}

}  // namespace
}  // namespace vintra::service
