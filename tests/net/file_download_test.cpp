/*
 * Checks DownloadToFile, which fetches an https address into an open QIODevice and returns the
 * HTTP status. An answer from the server, even a 404 or 500, comes back as its status with the
 * body in the sink. A refused protocol, a failed connection, a silent server or a sink that takes
 * no bytes raises DownloadError instead. The fixture collects the body in a buffer and each
 * progress call in a list, which the tests read afterwards.
 */
#include "net/file_download.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <random>

#include "base/process_settings.h"
#include "support/https_test_server.h"
#include "support/loopback_listener.h"

namespace vintra {
namespace {

std::string RandomBytes(std::size_t size) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 generator(7);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

// One progress call: received is the total so far, not the size of the latest piece, and expected
// is the size of the whole body.
struct Progress {
  qint64 received;
  qint64 expected;
};

class FileDownloadTest : public testing::Test {
 protected:
  // The sink has to be open for writing before a download starts.
  FileDownloadTest() { sink_.open(QIODevice::WriteOnly); }

  // The default limit is looked up at each call, so it follows the settings in force at that
  // moment.
  long download(const std::string& path, std::chrono::milliseconds noDataLimit = ConfiguredReadTimeout()) {
    return DownloadToFile(
        server_.url(path), sink_,
        [this](qint64 received, qint64 expected) {
          progress_.push_back({received, expected});
        },
        noDataLimit);
  }

  HttpsTestServer server_;
  ScopedTlsPin pin_{server_};
  QBuffer sink_;
  std::vector<Progress> progress_;
};

TEST_F(FileDownloadTest, StreamsTheBodyIntoTheSinkAndReportsProgress) {
  // 3 << 20 is 3,145,728 bytes, large enough to arrive in more than one piece, which the progress
  // checks below rely on.
  const std::string body = RandomBytes(3 << 20);
  server_.serve("/big.bin", body);

  EXPECT_EQ(download("/big.bin"), 200);

  EXPECT_EQ(sink_.data().toStdString(), body);
  ASSERT_GT(progress_.size(), 1u) << "a large body arrives in several pieces";
  for (std::size_t i = 0; i < progress_.size(); ++i) {
    EXPECT_EQ(progress_[i].expected, static_cast<qint64>(body.size()));
    if (i > 0) {
      // Strictly greater: a repeated call without new bytes would fail.
      EXPECT_GT(progress_[i].received, progress_[i - 1].received);
    }
  }
  EXPECT_EQ(progress_.back().received, static_cast<qint64>(body.size()));

  const std::vector<RecordedRequest> requests = server_.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
}

TEST_F(FileDownloadTest, SendsTheUserAgentTheStartUpAnswerSet) {
  const ProcessValues previous = CurrentProcessValues();
  SetReplaceableProcessValues(previous.AdminContactUrl, QStringLiteral("ServiceChosenAgent/1.0"),
                              previous.ZingUserAgent);
  server_.serve("/small.bin", "x");

  EXPECT_EQ(download("/small.bin"), 200);
  // Restored before the assertions below, because a failing ASSERT leaves the test at once and
  // would hand the changed agent to later tests.
  SetProcessValues(previous);

  const std::vector<RecordedRequest> requests = server_.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto userAgent = requests[0].headers.find("User-Agent");
  ASSERT_NE(userAgent, requests[0].headers.end());
  EXPECT_EQ(userAgent->second, "ServiceChosenAgent/1.0");
}

TEST_F(FileDownloadTest, FollowsRedirectsAndKeepsOnlyTheLastBody) {
  // The redirect carries a body of its own, which must not end up in front of the file in the
  // sink.
  server_.on("GET", "/old", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("/new");
    response.set_content("redirect page", "text/plain");
  });
  server_.serve("/new", "the file");

  EXPECT_EQ(download("/old"), 200);

  EXPECT_EQ(sink_.data(), "the file");
  EXPECT_EQ(server_.requestCount("/old"), 1);
  EXPECT_EQ(server_.requestCount("/new"), 1);
}

TEST_F(FileDownloadTest, OnlyHttpsIsDownloadedAndOnlyHttpsRedirectsAreFollowed) {
  LoopbackListener plain;
  server_.redirect("/to-http", plain.httpUrl("/file"));
  server_.redirect("/to-file", QStringLiteral("file:///etc/passwd"));
  const std::pair<const char*, QString> downloads[] = {
      {"a plain http address", plain.httpUrl("/file")},
      {"a redirect to plain http", server_.url("/to-http")},
      {"a redirect to a local file", server_.url("/to-file")},
  };
  for (const auto& [what, url] : downloads) {
    // A new sink for each case, so that bytes from one cannot hide in the check of the next.
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    try {
      // A download that did connect to the silent listener gives up after a second.
      DownloadToFile(url, sink, {}, std::chrono::seconds(1));
      ADD_FAILURE() << what << ": no error";
    } catch (const DownloadError& error) {
      // The message has to name the protocol; a timeout or a refused connection would also raise
      // DownloadError, but for the wrong reason.
      EXPECT_TRUE(error.message().contains(QLatin1String("Protocol")))
          << what << ": " << error.what();
    }
    EXPECT_EQ(sink.data(), "") << what;
    EXPECT_FALSE(plain.wasConnected()) << what;
  }
}

TEST_F(FileDownloadTest, ErrorStatusesAreReturnedWithTheirBody) {
  server_.serve("/broken", "server trouble", 500);
  EXPECT_EQ(download("/broken"), 500);
  EXPECT_EQ(sink_.data(), "server trouble");

  // QBuffer ignores setData while it is open, so it is closed, emptied and opened again before the
  // second download.
  sink_.close();
  sink_.setData({});
  sink_.open(QIODevice::WriteOnly);
  EXPECT_EQ(download("/nowhere"), 404);
  EXPECT_EQ(sink_.data(), "not found");
}

TEST_F(FileDownloadTest, RefusedConnectionRaisesDownloadError) {
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  try {
    DownloadToFile(ClosedLoopbackOrigin() + QStringLiteral("/x"), sink, {});
    FAIL() << "no error for a closed port";
  } catch (const DownloadError& error) {
    EXPECT_EQ(error.typeName(), "DownloadError");
    EXPECT_FALSE(error.message().isEmpty());
  }
}

TEST_F(FileDownloadTest, ServerSendingNothingIsGivenUpAfterTheNoDataLimit) {
  server_.serve("/slow", "late");
  // The answer comes after 3000 ms and the limit is 1 s. Ending before 2800 ms shows that the
  // limit stopped the wait and not the late answer, with 1.8 s to spare for a slow machine.
  server_.setResponseDelay(std::chrono::milliseconds(3000));
  QElapsedTimer timer;
  timer.start();
  EXPECT_THROW(download("/slow", std::chrono::seconds(1)), DownloadError);
  EXPECT_LT(timer.elapsed(), 2800);
}

TEST_F(FileDownloadTest, SinkRefusingBytesRaisesDownloadError) {
  server_.serve("/file", "content");
  QBuffer readOnly;
  // A buffer opened only for reading refuses each write, so the download must fail although the
  // server answers normally.
  readOnly.open(QIODevice::ReadOnly);
  EXPECT_THROW(DownloadToFile(server_.url("/file"), readOnly, {}), DownloadError);
}

}  // namespace
}  // namespace vintra
