/*
 * Checks NextHop, which takes the request just answered, the status and the redirect target, and
 * returns the next request or nothing when the answer is not to be followed. The next request
 * keeps its body only if there was one, the status is 307 or 308, and scheme, host and port all
 * stay the same.
 */
#include "net/redirect_hop.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

TEST(RedirectHopTest, OnlyA307Or308TowardsTheSameOriginKeepsTheBody) {
  const QString posted = QStringLiteral("https://sso.example:8443/alogin");
  const struct {
    const char* label;
    // The flag next to the address says whether that request carries a body.
    HopRequest answered;
    int status;
    const char* target;
    // Empty when the hop must not be followed, which differs from following it without the body.
    std::optional<HopRequest> next;
  } cases[] = {
      {"307, same origin",
       {posted, true},
       307,
       "https://sso.example:8443/alogin/check",
       HopRequest{"https://sso.example:8443/alogin/check", true}},
      {"308, same origin",
       {posted, true},
       308,
       "https://sso.example:8443/other",
       HopRequest{"https://sso.example:8443/other", true}},
      {"307, another host",
       {posted, true},
       307,
       "https://id.example:8443/back",
       HopRequest{"https://id.example:8443/back", false}},
      {"307, another port",
       {posted, true},
       307,
       "https://sso.example:9443/alogin",
       HopRequest{"https://sso.example:9443/alogin", false}},
      {"308, plain http",
       {posted, true},
       308,
       "http://sso.example:8443/alogin",
       HopRequest{"http://sso.example:8443/alogin", false}},
      {"307, default port named",
       {"https://sso.example/alogin", true},
       307,
       "https://sso.example:443/next",
       HopRequest{"https://sso.example:443/next", true}},
      {"307 after a GET",
       {posted, false},
       307,
       "https://sso.example:8443/next",
       HopRequest{"https://sso.example:8443/next", false}},
      {"301",
       {posted, true},
       301,
       "https://sso.example:8443/a",
       HopRequest{"https://sso.example:8443/a", false}},
      {"302",
       {posted, true},
       302,
       "https://sso.example:8443/a",
       HopRequest{"https://sso.example:8443/a", false}},
      {"303",
       {posted, true},
       303,
       "https://sso.example:8443/a",
       HopRequest{"https://sso.example:8443/a", false}},
      {"300 is not followed", {posted, true}, 300, "https://sso.example:8443/a", std::nullopt},
      {"304 is not followed", {posted, false}, 304, "https://sso.example:8443/a", std::nullopt},
      {"200 with a target", {posted, true}, 200, "https://sso.example:8443/a", std::nullopt},
      {"302 without a target", {posted, true}, 302, "", std::nullopt},
  };
  for (const auto& hop : cases) {
    EXPECT_EQ(NextHop(hop.answered, hop.status, QString::fromUtf8(hop.target)), hop.next)
        << hop.label;
  }
}

}  // namespace
}  // namespace vintra
