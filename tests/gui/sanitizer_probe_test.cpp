#include <gtest/gtest.h>

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <cstring>
#include <memory>

#include "page_waits.h"
#include "support/https_test_server.h"

namespace vintra {
namespace {

// Proves that the sanitizer run still fails on a fault in Vintra's own code inside a process that
// hosts the web engine, whose own reports the run leaves out. Disabled in every run; the
// sanitizer build runs it on purpose and expects the report (tests/CMakeLists.txt).
TEST(SanitizerProbe, DISABLED_HeapOverflowAfterAPageLoaded) {
  HttpsTestServer server(HttpsTestServer::Transport::PlainHttp);
  ServeHtml(server, "/page", "<!doctype html><title>probe</title><p>probe</p>");
  QWebEngineProfile profile;
  QWebEnginePage page(&profile);
  ASSERT_TRUE(LoadAndWait(page, QUrl(server.url("/page"))));

  const auto bytes = std::make_unique<char[]>(8);
  volatile std::size_t length = 9;
  std::memset(bytes.get(), 'x', length);
}

}  // namespace
}  // namespace vintra
