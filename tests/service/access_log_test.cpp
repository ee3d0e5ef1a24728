#include "service/access_log.h"

#include <gtest/gtest.h>

#include "codec/json_lookup.h"

namespace vintra::service {
namespace {

TEST(AccessLogTest, LineIsOneJsonObjectWithMethodPathStatusAndDuration) {
  const std::string line =
      AccessLogLine("POST", "/api/setup", 400, std::chrono::microseconds(1500));
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(
      ParseJson(line),
      Json({{"method", "POST"}, {"path", "/api/setup"}, {"status", 400}, {"durationMs", 1.5}}));
}

TEST(AccessLogTest, KeysInBossListPathsAreNeverWritten) {
  const std::string line = AccessLogLine("GET", "/api/autoboss/0123456789abcdef", 200, {});
  EXPECT_EQ(ParseJson(line)["path"], "/api/autoboss/{key}");
  EXPECT_EQ(ParseJson(AccessLogLine("POST", "/api/autoboss/save", 200, {}))["path"],
            "/api/autoboss/save");
}

TEST(AccessLogTest, PathsThatAreNotTextStayOnOneLine) {
  const std::string line = AccessLogLine("GET", "/a\nb\xff", 404, {});
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_NO_THROW(ParseJson(line));
}

}  // namespace
}  // namespace vintra::service
