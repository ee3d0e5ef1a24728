// The game movie's web requests under the faults of a real network: each comes back to the movie
// as the answer the server gave or as a failure it can tell, never later than the read time-out,
// and the requests that follow go on as before.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "base/threads.h"
#include "game/movie_requests.h"
#include "support/https_test_server.h"
#include "support/network_fault.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

constexpr std::chrono::milliseconds kReadTimeout{500};

// What a request's sink heard.
struct Heard {
  int status = 0;  // 0: no answer's head
  QByteArray body;
  bool ended = false;
  std::optional<MovieRequests::Failure> failure;
};

// What the movie hears of each fault.
struct Expected {
  int status;
  bool fails;
};

Expected ExpectedOf(NetworkFault fault) {
  switch (fault) {
    case NetworkFault::Refused:
    case NetworkFault::StalledPastTimeout:
      return {0, true};
    case NetworkFault::ResetMidAnswer:
      return {200, true};
    case NetworkFault::ServerError:
      return {503, false};  // the server's answer is the movie's to judge, as a browser's would be
    case NetworkFault::Garbage:
      return {200, false};
  }
  return {};
}

class MovieRequestFaultTest : public testing::TestWithParam<NetworkFault> {
 protected:
  Heard fetch(const QString& url) {
    auto heard = std::make_shared<Heard>();
    requests_.open({"GET", url, {}, {}},
                   {[heard](const MovieRequests::Answer& answer) { heard->status = answer.status; },
                    [heard](QByteArray piece) { heard->body.append(piece); },
                    [heard](std::optional<MovieRequests::Failure> failure, const QString&) {
                      heard->ended = true;
                      heard->failure = failure;
                    }});
    EXPECT_TRUE(ProcessEventsUntil([&] { return heard->ended; }, std::chrono::seconds(10)));
    return *heard;
  }

  HttpsTestServer home_{HttpsTestServer::Transport::PlainHttp};
  FaultyAnswers answers_{GetParam()};  // after the server: a stall ends before the server stops
  MovieRequests requests_{MovieHome{QUrl(home_.url("/config.xml")), QStringLiteral("127.0.0.1")},
                          std::make_unique<StreamFetcher>("probe", 1 << 20, kReadTimeout), runOnUi};
};

TEST_P(MovieRequestFaultTest, TheMovieHearsWhatHappenedInTimeAndItsNextRequestWorks) {
  home_.on("GET", "/data", answers_.handler());
  home_.serve("/next", "next");
  const QString url = GetParam() == NetworkFault::Refused
                          ? QStringLiteral("http://127.0.0.1:%1/data").arg(ClosedLoopbackPort())
                          : home_.url("/data");

  QElapsedTimer elapsed;
  elapsed.start();
  const Heard heard = fetch(url);
  EXPECT_LT(elapsed.elapsed(), (kReadTimeout + std::chrono::seconds(2)).count());
  const Expected expected = ExpectedOf(GetParam());
  EXPECT_EQ(heard.status, expected.status);
  EXPECT_EQ(heard.failure.has_value(), expected.fails);
  EXPECT_NE(heard.failure, MovieRequests::Failure::Security);

  const Heard next = fetch(home_.url("/next"));
  EXPECT_EQ(next.body, "next");
  EXPECT_FALSE(next.failure);
}

INSTANTIATE_TEST_SUITE_P(Faults, MovieRequestFaultTest, testing::ValuesIn(kEveryNetworkFault),
                         [](const testing::TestParamInfo<NetworkFault>& param) {
                           return NetworkFaultName(param.param);
                         });

}  // namespace
}  // namespace vintra
