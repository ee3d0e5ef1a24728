#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <string>

#include "service/running_service.h"
#include "service/tls_test_client.h"

namespace vintra::service::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 10s;
// Far beyond the service's largest body (1 MiB), and little enough for a test should it all be
// taken in.
constexpr std::size_t kFlood = 16 * 1024 * 1024;
constexpr std::size_t kPieceSize = 64 * 1024;

std::string PostHead(std::string_view headers) {
  return "POST /api/setup HTTP/1.1\r\nHost: 127.0.0.1\r\n" + std::string(headers) + "\r\n";
}

std::string Chunk(std::size_t size) {
  char length[32];
  std::snprintf(length, sizeof length, "%zx\r\n", size);
  return length + std::string(size, 'c') + "\r\n";
}

struct BodyCase {
  const char* name;
  std::string head;
  std::string piece;  // sent again and again after the head, up to kFlood bytes in all
  std::string end;    // sent once after the pieces, when the service still reads
  std::size_t pieces;
  int status;
};

class RequestBodyLimitsTest : public testing::TestWithParam<BodyCase> {
 protected:
  QTemporaryDir data_;
  RunningService service_{data_.path()};
};

TEST_P(RequestBodyLimitsTest, BodiesAreCappedBeforeTheyAreTakenInWhateverTheirFraming) {
  const BodyCase& body = GetParam();
  const int port = PortOf(service_.origin());
  const auto started = std::chrono::steady_clock::now();
  {
    TlsTestClient client(port, kPatience);
    ASSERT_TRUE(client.send(body.head));
    // Sends until the service ends the connection; its answer waits to be read. After a failed
    // send the connection takes no other.
    std::size_t sent = 0;
    bool open = true;
    for (std::size_t piece = 0; open && piece < body.pieces; ++piece) {
      open = client.send(body.piece);
      if (open) sent += body.piece.size();
    }
    if (body.pieces * body.piece.size() >= kFlood) {
      EXPECT_LT(sent, kFlood) << "the service took the whole flood in";
    }
    if (open) client.send(body.end);
    EXPECT_EQ(StatusOf(client.answerHead()), body.status);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, kPatience);

  // The service goes on answering.
  TlsTestClient next(port, kPatience);
  next.send("GET /clientui/hybrid/index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_EQ(StatusOf(next.answerHead()), 200);
}

const std::string kFloodPiece(kPieceSize, 'b');

INSTANTIATE_TEST_SUITE_P(
    Cases, RequestBodyLimitsTest,
    testing::Values(
        BodyCase{"Chunked", PostHead("Transfer-Encoding: chunked\r\n"), Chunk(kPieceSize),
                 "0\r\n\r\n", kFlood / kPieceSize, 413},
        BodyCase{"UntilTheConnectionEnds", PostHead(""), kFloodPiece, "", kFlood / kPieceSize, 413},
        BodyCase{"WithItsLength", PostHead("Content-Length: " + std::to_string(kFlood) + "\r\n"),
                 kFloodPiece, "", kFlood / kPieceSize, 413},
        BodyCase{"Compressed", PostHead("Content-Encoding: gzip\r\nContent-Length: 20\r\n"),
                 std::string(20, 'z'), "", 1, 415},
        // Small bodies reach the handler, which refuses what is not an envelope.
        BodyCase{"SmallChunked", PostHead("Transfer-Encoding: chunked\r\n"), Chunk(1000),
                 "0\r\n\r\n", 8, 400}),
    [](const testing::TestParamInfo<BodyCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vintra::service::test
