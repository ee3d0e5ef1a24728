/*
 * Runs the movie's web requests against small HTTP servers on separate loopback addresses, so that
 * each counts as a different host. Fetch opens a request and processes UI events until the sink
 * hears its end, because the answers arrive through runOnUi. The home host is read without a
 * policy, while other hosts are judged by their crossdomain.xml; without admission they give
 * pictures and movies but no data. The servers' request counts show whether something was really
 * sent.
 */
#include "base/threads.h"
#include "game/movie_requests.h"

#include <gtest/gtest.h>

#include "support/https_test_server.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

using Transport = HttpsTestServer::Transport;

// The length is given because the text takes in the literal's closing zero byte: 8 bytes of PNG
// signature, 9 characters and the zero make 18.
const std::string kPng("\x89PNG\r\n\x1a\n-picture-", 18);

// What a request's sink heard.
struct Heard {
  // Stays empty when the request fails before an answer may be shown to the movie.
  std::optional<MovieRequests::Answer> head;
  QByteArray body;
  bool ended = false;
  // Empty when the request ended normally, which includes error statuses such as 404.
  std::optional<MovieRequests::Failure> failure;
};

class MovieRequestsTest : public testing::Test {
 protected:
  MovieRequestsTest()
      : home_(Transport::PlainHttp, 0, "127.0.0.1"),
        admitting_(Transport::PlainHttp, 0, "127.0.0.2"),
        refusing_(Transport::PlainHttp, 0, "127.0.0.3"),
        requests_(MovieHome{QUrl(home_.url("/config.xml")), QStringLiteral("127.0.0.1")},
                  std::make_unique<StreamFetcher>("probe", 1 << 20, std::chrono::seconds(10)), runOnUi) {
    admitting_.serve("/crossdomain.xml",
                     R"(<cross-domain-policy><allow-access-from domain="127.0.0.1"/></cross-domain-policy>)");
    refusing_.serve("/crossdomain.xml",
                    R"(<cross-domain-policy><allow-access-from domain="*.game.vn"/></cross-domain-policy>)");
    // All three servers offer the same content, so a difference in outcome comes from their
    // policies.
    for (HttpsTestServer* server : {&home_, &admitting_, &refusing_}) {
      server->serve("/data.txt", "data");
      server->serve("/art.png", kPng);
      // Echoes the header and the body, so one comparison proves that both reached the server.
      server->on("POST", "/post", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.get_header_value("X-Game") + ":" + request.body, "text/plain");
      });
    }
  }

  Heard Fetch(const QString& url, const QByteArray& method = "GET", const QByteArray& body = {}) {
    // Shared with the sinks, so that a callback arriving after the wait has given up still writes
    // to a live object.
    auto heard = std::make_shared<Heard>();
    requests_.open({method, url, {{"X-Game", "gunny"}}, body},
                   {[heard](const MovieRequests::Answer& answer) { heard->head = answer; },
                    [heard](QByteArray piece) { heard->body.append(piece); },
                    [heard](std::optional<MovieRequests::Failure> failure, const QString&) {
                      heard->ended = true;
                      heard->failure = failure;
                    }});
    // Waits longer than the fetcher's own 10 seconds, so a stalled request can end with its own
    // failure first.
    EXPECT_TRUE(ProcessEventsUntil([&] { return heard->ended; }, std::chrono::seconds(20))) << url.toStdString();
    return *heard;
  }

  // The servers come before requests_, whose initialiser needs the address of home_. Destruction
  // runs in reverse, so the requests go before the servers they talk to.
  HttpsTestServer home_;
  HttpsTestServer admitting_;
  HttpsTestServer refusing_;
  MovieRequests requests_;
};

TEST_F(MovieRequestsTest, TheHomeHostAndHostsThatAdmitItAreReadFreely) {
  const Heard fromHome = Fetch(home_.url("/data.txt"));
  ASSERT_TRUE(fromHome.head);
  EXPECT_EQ(fromHome.head->status, 200);
  EXPECT_EQ(fromHome.head->url, home_.url("/data.txt"));
  EXPECT_EQ(fromHome.body, "data");
  EXPECT_FALSE(fromHome.failure);
  EXPECT_EQ(home_.requestCount("/crossdomain.xml"), 0);

  EXPECT_EQ(Fetch(admitting_.url("/data.txt")).body, "data");
  const Heard posted = Fetch(admitting_.url("/post"), "POST", "a=Xin%20ch%C3%A0o");
  EXPECT_EQ(posted.body, "gunny:a=Xin%20ch%C3%A0o");
  // The policy is asked once per host.
  EXPECT_EQ(admitting_.requestCount("/crossdomain.xml"), 1);
}

TEST_F(MovieRequestsTest, AHostThatDoesNotAdmitTheHomeHostGivesOnlyPicturesAndMovies) {
  const Heard picture = Fetch(refusing_.url("/art.png"));
  EXPECT_FALSE(picture.failure);
  EXPECT_EQ(picture.body.toStdString(), kPng);

  const Heard data = Fetch(refusing_.url("/data.txt"));
  EXPECT_EQ(data.failure, MovieRequests::Failure::Security);
  EXPECT_FALSE(data.head);
  EXPECT_TRUE(data.body.isEmpty());

  const Heard posted = Fetch(refusing_.url("/post"), "POST", "secret=1");
  EXPECT_EQ(posted.failure, MovieRequests::Failure::Security);
  // The refusal has to come before the request is sent, since a POST could already have taken
  // effect on the server.
  EXPECT_EQ(refusing_.requestCount("/post"), 0);

  // A host without any policy is no different.
  HttpsTestServer bare(Transport::PlainHttp, 0, "127.0.0.4");
  bare.serve("/data.txt", "data");
  EXPECT_EQ(Fetch(bare.url("/data.txt")).failure, MovieRequests::Failure::Security);
}

TEST_F(MovieRequestsTest, EachRedirectHopIsHeldToTheSameRules) {
  // The first hop goes to the home host, which is free to read, so a refusal can come from the
  // second hop alone.
  home_.redirect("/to-data", refusing_.url("/data.txt"));
  home_.redirect("/to-art", refusing_.url("/art.png"));
  home_.redirect("/loop", home_.url("/loop"));

  EXPECT_EQ(Fetch(home_.url("/to-data")).failure, MovieRequests::Failure::Security);
  const Heard picture = Fetch(home_.url("/to-art"));
  ASSERT_TRUE(picture.head);
  EXPECT_TRUE(picture.head->redirected);
  // The movie is given the address the content finally came from, not the one it asked for.
  EXPECT_EQ(picture.head->url, refusing_.url("/art.png"));
  EXPECT_EQ(Fetch(home_.url("/loop")).failure, MovieRequests::Failure::Io);
  // The first request and ten followed redirects make 11; the next redirect ends the request as a
  // failure.
  EXPECT_EQ(home_.requestCount("/loop"), 11);
}

TEST_F(MovieRequestsTest, ErrorsEndTheRequestAsIoFailuresAndStatusesPassThrough) {
  EXPECT_EQ(Fetch(ClosedLoopbackOrigin().replace("https", "http") + "/x").failure,
            MovieRequests::Failure::Io);
  EXPECT_EQ(Fetch(QStringLiteral("file:///etc/passwd")).failure, MovieRequests::Failure::Io);
  const Heard missing = Fetch(home_.url("/missing"));
  EXPECT_FALSE(missing.failure);
  ASSERT_TRUE(missing.head);
  EXPECT_EQ(missing.head->status, 404);

  // Two MiB is twice the limit of 1 << 20 bytes that the fixture gives its fetcher.
  home_.serve("/big", std::string(2 << 20, 'x'));
  EXPECT_EQ(Fetch(home_.url("/big")).failure, MovieRequests::Failure::Io);
}

TEST_F(MovieRequestsTest, ACancelledRequestIsHeardNoMore) {
  // The delay keeps the answer outstanding while the request is cancelled.
  home_.setResponseDelay(std::chrono::milliseconds(300));
  bool heard = false;
  const std::uint64_t id = requests_.open(
      {"GET", home_.url("/data.txt"), {}, {}},
      {[&](const MovieRequests::Answer&) { heard = true; }, [&](QByteArray) { heard = true; },
       [&](std::optional<MovieRequests::Failure>, const QString&) { heard = true; }});
  requests_.cancel(id);
  // The condition stays false, so this runs for the full 800 ms and gives an answer delayed by 300
  // ms time to show itself.
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(800));
  EXPECT_FALSE(heard);
}

}  // namespace
}  // namespace vintra
