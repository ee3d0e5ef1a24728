/*
 * Runs a StreamFetcher against a local test server and checks what its listener is told: the
 * status, the body pieces, and the end with or without an error. The callbacks write into a Heard
 * on the fetcher's thread, while the test thread blocks in waitFor until the state it needs has
 * come. Only then does it check the fields or start the next request.
 */
#include "net/stream_fetcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "support/https_test_server.h"

namespace vintra {
namespace {

// What a listener heard, filled on the fetcher's thread.
struct Heard {
  std::mutex lock;
  std::condition_variable changed;
  int status = 0;
  QByteArray body;
  bool ended = false;
  std::optional<QString> error;

  // The callbacks capture this, so the Heard must outlive the last call the fetcher makes to them.
  StreamFetcher::Listener listener() {
    return {[this](const StreamFetcher::Head& head) { update([&] { status = head.status; }); },
            [this](QByteArray piece) { update([&] { body.append(piece); }); },
            [this](std::optional<QString> failure) {
              update([&] {
                ended = true;
                error = std::move(failure);
              });
            }};
  }
  template <typename Change>
  void update(Change change) {
    const std::lock_guard guard(lock);
    change();
    changed.notify_all();
  }
  bool waitFor(const std::function<bool()>& done) {
    std::unique_lock guard(lock);
    // The condition is tested under the lock before the first sleep, so a change that came earlier
    // is not missed. After ten seconds the result is whatever the condition then gives, which
    // turns a stalled fetch into a failure instead of a hang.
    return changed.wait_for(guard, std::chrono::seconds(10), done);
  }
};

TEST(StreamFetcherTest, AnAnswerArrivesPieceByPieceAsTheServerSendsIt) {
  HttpsTestServer server;
  ScopedTlsPin pin(server);
  std::atomic<bool> firstSeen = false;
  server.on("GET", "/stream", [&](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("application/octet-stream", [&](std::size_t, httplib::DataSink& sink) {
      sink.write("first;", 6);
      // The second piece only once the client has the first.
      for (int i = 0; i < 500 && !firstSeen; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      sink.write("second", 6);
      sink.done();
      return true;
    });
  });
  StreamFetcher fetcher("probe", 1 << 20, std::chrono::seconds(10));
  Heard heard;
  fetcher.start({"GET", server.url("/stream"), {}, {}}, heard.listener());
  // Equality matters: if the first piece were held back, the server would give up after 500 waits
  // of 10 ms, the body would go straight from empty to "first;second", and this would never hold.
  ASSERT_TRUE(heard.waitFor([&] { return heard.body == "first;"; }));
  EXPECT_EQ(heard.status, 200);
  firstSeen = true;
  ASSERT_TRUE(heard.waitFor([&] { return heard.ended; }));
  EXPECT_EQ(heard.body, "first;second");
  EXPECT_FALSE(heard.error);
}

TEST(StreamFetcherTest, CookiesAHostSetsGoBackToItOnLaterRequests) {
  HttpsTestServer server(HttpsTestServer::Transport::PlainHttp);
  server.on("GET", "/login", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Set-Cookie", "session=s1; Path=/");
    response.set_content("ok", "text/plain");
  });
  server.on("GET", "/who", [](const httplib::Request& request, httplib::Response& response) {
    // Echoes the Cookie header, so the body shows what the client sent.
    response.set_content(request.get_header_value("Cookie"), "text/plain");
  });
  StreamFetcher fetcher("probe", 1 << 20, std::chrono::seconds(10));
  Heard login;
  fetcher.start({"GET", server.url("/login"), {}, {}}, login.listener());
  // The answer with Set-Cookie must be complete before the second request starts on the same
  // fetcher.
  ASSERT_TRUE(login.waitFor([&] { return login.ended; }));
  Heard who;
  fetcher.start({"GET", server.url("/who"), {}, {}}, who.listener());
  ASSERT_TRUE(who.waitFor([&] { return who.ended; }));
  EXPECT_EQ(who.body, "session=s1");
}

TEST(StreamFetcherTest, ACertificateNobodyVouchesForEndsTheRequest) {
  HttpsTestServer server;  // not pinned
  server.serve("/a", "secret");
  StreamFetcher fetcher("probe", 1 << 20, std::chrono::seconds(10));
  Heard heard;
  fetcher.start({"GET", server.url("/a"), {}, {}}, heard.listener());
  ASSERT_TRUE(heard.waitFor([&] { return heard.ended; }));
  EXPECT_TRUE(heard.error);
  EXPECT_TRUE(heard.body.isEmpty());
  // The request must fail in the handshake, before its path is sent.
  EXPECT_EQ(server.requestCount("/a"), 0);
}

}  // namespace
}  // namespace vintra
