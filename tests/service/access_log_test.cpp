/*
 * Checks the access log's lines both directly, through AccessLogLine, and as a running service
 * writes them. The concern throughout is that each entry is one line of valid JSON and that no key
 * from a request path ends up in it.
 */
#include "service/access_log.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "codec/json_lookup.h"
#include "service/running_service.h"
#include "service/tls_test_client.h"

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

TEST(AccessLogTest, KeysInBossListPathsAreNeverWrittenWhateverTheMethod) {
  for (const char* method : {"GET", "HEAD", "POST"}) {
    const std::string line = AccessLogLine(method, "/api/autoboss/0123456789abcdef", 200, {});
    EXPECT_EQ(ParseJson(line)["path"], "/api/autoboss/{key}") << method;
  }
  // The fixed path with the same prefix holds no key and stays readable.
  EXPECT_EQ(ParseJson(AccessLogLine("POST", "/api/autoboss/save", 200, {}))["path"],
            "/api/autoboss/save");
}

TEST(AccessLogTest, RequestsThatCarryKeysLeaveNoKeyInTheLog) {
  QTemporaryDir data;
  test::RunningService service(data.path());
  const std::string key = "0123456789abcdef0123456789abcdef";
  for (const char* method : {"GET", "HEAD"}) {
    // Covers a key as a path segment, in a query, after a doubled slash, after a semicolon and
    // under an unknown path.
    for (const std::string& path :
         {"/api/autoboss/" + key, "/api/zusername/list?key=" + key, "/api//autoboss/" + key,
          "/api/zusername/list;key=" + key, "/unknown/" + key + "/x"}) {
      test::TlsTestClient client(test::PortOf(service.origin()), std::chrono::seconds(10));
      client.send(std::string(method) + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
      // Any status will do; waiting for the head makes sure the request was handled.
      EXPECT_NE(test::StatusOf(client.answerHead()), 0) << method << ' ' << path;
    }
  }
  service.stop();
  const std::string log = service.accessLog();
  EXPECT_EQ(log.find(key), std::string::npos) << log;
  // Guards against a pass on an empty log.
  EXPECT_NE(log.find(R"("method":"HEAD","path":"/api/autoboss/{key}")"), std::string::npos) << log;
}

TEST(AccessLogTest, PathsThatAreNotTextStayOnOneLine) {
  // Holds a line break and a byte that is never valid in UTF-8.
  const std::string line = AccessLogLine("GET", "/a\nb\xff", 404, {});
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_NO_THROW(ParseJson(line));
}

}  // namespace
}  // namespace vintra::service
