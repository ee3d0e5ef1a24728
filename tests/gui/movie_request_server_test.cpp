/*
 * Drives a real request server over a raw TCP socket, so that the tests control the exact HTTP
 * heads, good and bad. The fixture starts two plain HTTP servers, gives the request server the
 * first as the movie's home, and talks to it through Post. Post sends a JSON description, a
 * newline and the body, then turns the answer's head and chunked body into a Carried. The tests
 * judge that answer by its status line, its X-Movie-Answer or X-Movie-Failure header, and whether
 * the body reached its end.
 */
#include "gui/flash_player/movie_request_server.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QUrl>
#include <chrono>
#include <thread>

#include "base/threads.h"
#include "support/https_test_server.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

using Transport = HttpsTestServer::Transport;

const QByteArray kPageOrigin = "vintra-player://player";
// Lives as long as the program, because the /cut content provider still reads it after the handler
// that set it up has returned.
const std::string kPiece(256 * 1024, 'x');

// A raw answer of the request server, read until it closed the connection.
struct Carried {
  QByteArray head;
  QByteArray body;
  bool complete = false;  // a chunked body that reached its last chunk

  // Reads a header whose value is percent-encoded JSON. Lines are split at the line feed, so
  // trimmed() takes off the carriage return left at the end. A missing header gives an empty
  // object, whose values read as "", 0 or false.
  QJsonObject header(const QByteArray& name) const {
    for (const QByteArray& line : head.split('\n')) {
      if (line.startsWith(name + ": ")) {
        return QJsonDocument::fromJson(
                   QByteArray::fromPercentEncoding(line.mid(name.size() + 2).trimmed()))
            .object();
      }
    }
    return {};
  }
};

class MovieRequestServerTest : public testing::Test {
 protected:
  // Member order matters: requests_ takes its home address from home_, and server_ takes
  // requests_, so each is built after what it needs and torn down before it.
  MovieRequestServerTest()
      : home_(Transport::PlainHttp, 0, "127.0.0.1"),
        other_(Transport::PlainHttp, 0, "127.0.0.2"),
        requests_(MovieHome{QUrl(home_.url("/config.xml")), QStringLiteral("127.0.0.1")},
                  std::make_unique<StreamFetcher>("probe", 1 << 20, std::chrono::seconds(10)), runOnUi),
        server_(requests_, QString::fromLatin1(kPageOrigin), nullptr) {
    home_.on("POST", "/post", [](const httplib::Request& request, httplib::Response& response) {
      response.set_header("X-Kind", "echo");
      response.set_content(request.get_header_value("X-Game") + ":" + request.body, "text/plain");
    });
    // Promises 2 * 262144 = 524288 bytes. The call at offset 0 writes the first 262144; the next
    // one returns false, which makes httplib give up the answer.
    home_.on("GET", "/cut", [](const httplib::Request&, httplib::Response& response) {
      // Half of what it promised, then the connection ends.
      response.set_content_provider(2 * kPiece.size(), "text/plain",
                                    [](size_t offset, size_t, httplib::DataSink& sink) {
                                      // The second call gives the client time to read the
                                      // head and the first half before the connection ends.
                                      if (offset > 0) {
                                        std::this_thread::sleep_for(std::chrono::milliseconds(300));
                                        return false;
                                      }
                                      sink.write(kPiece.data(), kPiece.size());
                                      return true;
                                    });
    });
    other_.serve("/data.txt", "secret data");
  }

  // Posts a request the way the player page does, with the raw head lines given; the length it
  // declares is the real one unless told.
  Carried Post(const QByteArray& headLines, const QByteArray& described,
               const QByteArray& body = {}, qint64 declaredLength = -1) {
    // The newline parts the description from the body. Compact JSON holds no raw line break, since
    // those inside strings are escaped, so the first one in the post is this one, whatever the
    // body contains.
    const QByteArray posted = described + '\n' + body;
    const qint64 length = declaredLength >= 0 ? declaredLength : posted.size();
    QTcpSocket socket;
    QByteArray received;
    bool closed = false;
    // All three handlers are connected before connectToHost, so no signal is missed. They run
    // while ProcessEventsUntil turns the event loop.
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received.append(socket.readAll()); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { closed = true; });
    QObject::connect(&socket, &QTcpSocket::connected, [&] {
      socket.write(headLines + "Content-Length: " + QByteArray::number(length) + "\r\n\r\n" +
                   posted);
    });
    const QUrl address(server_.address());
    socket.connectToHost(address.host(), static_cast<quint16>(address.port()));
    EXPECT_TRUE(ProcessEventsUntil([&] { return closed; }, std::chrono::seconds(20)));
    received.append(socket.readAll());
    Carried carried;
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    carried.head = received.left(headEnd);
    QByteArray chunked = received.mid(headEnd + 4);
    // Unchunks the body.
    while (!chunked.isEmpty()) {
      // A chunk is its size in hex, CRLF, the data, CRLF. For a size line "5" and the data
      // "hello", lineEnd is 1 and size is 5: the data starts at 3, and 1 + 2 + 5 + 2 = 10 bytes
      // are removed. A body that was cut off runs out before a chunk of size 0, so complete stays
      // false.
      const qsizetype lineEnd = chunked.indexOf("\r\n");
      bool ok = false;
      const qsizetype size = chunked.left(lineEnd).toLongLong(&ok, 16);
      if (!ok || lineEnd < 0) break;
      if (size == 0) {
        carried.complete = true;
        break;
      }
      carried.body.append(chunked.mid(lineEnd + 2, size));
      chunked.remove(0, lineEnd + 2 + size + 2);
    }
    return carried;
  }

  // Leaves out the blank line that ends a head, because Post still has to add Content-Length.
  QByteArray PageHead() const {
    return "POST " + QUrl(server_.address()).path().toLatin1() +
           " HTTP/1.1\r\nHost: x\r\nOrigin: " + kPageOrigin + "\r\n";
  }

  static QByteArray Described(const QString& method, const QString& url) {
    return QJsonDocument(QJsonObject{{"method", method},
                                     {"url", url},
                                     {"headers", QJsonArray{QJsonArray{"X-Game", "gunny"}}}})
        .toJson(QJsonDocument::Compact);
  }

  HttpsTestServer home_;
  HttpsTestServer other_;
  MovieRequests requests_;
  MovieRequestServer server_;
};

TEST_F(MovieRequestServerTest, ThePagesRequestIsMadeNativelyAndItsAnswerComesBackWhole) {
  const Carried posted =
      Post(PageHead(), Described("POST", home_.url("/post")), "a=Xin%20ch%C3%A0o");
  EXPECT_TRUE(posted.head.startsWith("HTTP/1.1 200 OK\r\n")) << posted.head.toStdString();
  EXPECT_TRUE(posted.head.contains("\r\nAccess-Control-Allow-Origin: vintra-player://player\r\n"));
  const QJsonObject answer = posted.header("X-Movie-Answer");
  EXPECT_EQ(answer.value("status").toInt(), 200);
  EXPECT_EQ(answer.value("url").toString(), home_.url("/post"));
  EXPECT_FALSE(answer.value("redirected").toBool());
  EXPECT_TRUE(answer.value("headers").toArray().contains(QJsonArray{"X-Kind", "echo"}));
  // The /post handler answers with the X-Game header, a colon and the body, so this one string
  // proves that both the described header and the body arrived, with the percent escapes left as
  // they were.
  EXPECT_EQ(posted.body, "gunny:a=Xin%20ch%C3%A0o");
  EXPECT_TRUE(posted.complete);
}

// A failure before the answer's head comes back in a header; one after it cuts the body short.
TEST_F(MovieRequestServerTest, FailuresReachThePageAsFailures) {
  const Carried refused = Post(PageHead(), Described("GET", other_.url("/data.txt")));
  EXPECT_EQ(refused.header("X-Movie-Failure").value("kind").toString(), "security");
  EXPECT_TRUE(refused.body.isEmpty());

  // This is the home's own host, so the failure expected is that of the connection, "io", and not
  // "security".
  const Carried unreachable =
      Post(PageHead(), Described("GET", QStringLiteral("http://127.0.0.1:1/x")));
  EXPECT_EQ(unreachable.header("X-Movie-Failure").value("kind").toString(), "io");

  const Carried cut = Post(PageHead(), Described("GET", home_.url("/cut")));
  EXPECT_EQ(cut.header("X-Movie-Answer").value("status").toInt(), 200);
  EXPECT_FALSE(cut.complete);
}

// Only the player page, at the address with the secret, may make requests.
TEST_F(MovieRequestServerTest, AnyoneButThePlayerPageIsRefused) {
  const QByteArray path = QUrl(server_.address()).path().toLatin1();
  QByteArray wrongSecret = path;
  // Index 0 is the leading slash, so this changes the character after it. "/0ab" becomes "/1ab"
  // and "/7ab" becomes "/0ab": different in each case, and of the same length.
  wrongSecret[1] = wrongSecret[1] == '0' ? '1' : '0';
  struct Refused {
    const char* why;
    QByteArray head;
    const char* status;
    qint64 declaredLength = -1;
  };
  // The "too large" case sends a good page head and a short body, so only the length it declares
  // can bring the 413. The others leave declaredLength at -1, which makes Post declare the real
  // one.
  const Refused refused[] = {
      {"wrong secret", "POST " + wrongSecret + " HTTP/1.1\r\nOrigin: " + kPageOrigin + "\r\n",
       "403"},
      {"another origin", "POST " + path + " HTTP/1.1\r\nOrigin: http://127.0.0.1\r\n", "403"},
      {"no origin", "POST " + path + " HTTP/1.1\r\n", "403"},
      {"not a post", "PUT " + path + " HTTP/1.1\r\nOrigin: " + kPageOrigin + "\r\n", "400"},
      {"too large", PageHead(), "413", 99999999999},
      {"not HTTP", "POST " + path + "\r\nOrigin: " + kPageOrigin + "\r\n", "400"},
  };
  for (const Refused& attempt : refused) {
    const Carried answer =
        Post(attempt.head, Described("GET", home_.url("/config.xml")), {}, attempt.declaredLength);
    EXPECT_TRUE(answer.head.startsWith(QByteArray("HTTP/1.1 ") + attempt.status))
        << attempt.why << ": " << answer.head.toStdString();
  }
  // Every attempt described this address, so a count of 0 shows that none was carried out before
  // it was refused.
  EXPECT_EQ(home_.requestCount("/config.xml"), 0);
}

}  // namespace
}  // namespace vintra
