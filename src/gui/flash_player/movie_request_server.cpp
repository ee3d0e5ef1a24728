/*
 * Answers the page's posted requests over loopback HTTP by passing them to MovieRequests and
 * streaming the results back. Each accepted connection gets its own exchange, which gathers the
 * head, checks it, waits for the whole body and then opens the request. The callbacks write the
 * answer as it comes, and finish() ends the connection. The exchange is deleted when its socket
 * disconnects, or with the server, and cancels a request that is still open.
 */
#include "gui/flash_player/movie_request_server.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QUrl>
#include <optional>

#include "base/error.h"
#include "base/log.h"
#include "base/random_bytes.h"

namespace vintra {

namespace {

constexpr qsizetype kLargestHead = 64 * 1024;
constexpr qint64 kLargestBody = 64LL * 1024 * 1024;

// What the head of a posted request says.
struct PostHead {
  QByteArray method;
  QByteArray path;
  QByteArray origin;
  // Stays -1 when the head has no Content-Length line, which readMore() refuses.
  qint64 contentLength = -1;
};

// Splits at line feeds and trims the carriage returns away, so "POST /x/request HTTP/1.1" gives
// three parts. Returns nothing for a malformed request line or an unusable length; header lines
// without a name and colon are skipped.
std::optional<PostHead> ReadHead(const QByteArray& text) {
  const QList<QByteArray> lines = text.split('\n');
  const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
  if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/1.")) return std::nullopt;
  PostHead head{requestLine.at(0), requestLine.at(1), {}, -1};
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype colon = lines.at(i).indexOf(':');
    if (colon <= 0) continue;
    const QByteArray name = lines.at(i).left(colon).trimmed().toLower();
    const QByteArray value = lines.at(i).mid(colon + 1).trimmed();
    if (name == "origin") head.origin = value;
    if (name == "content-length") {
      bool ok = false;
      const qint64 length = value.toLongLong(&ok);
      // A second length that differs could make two readers see two different requests.
      if (!ok || length < 0 || (head.contentLength >= 0 && head.contentLength != length))
        return std::nullopt;
      head.contentLength = length;
    }
  }
  return head;
}

// The posted body is one line of JSON, then the movie's own body as raw bytes, split at the first
// line feed. JSON that does not parse gives an empty object, hence a GET with an empty URL; header
// entries that are not pairs are dropped.
StreamFetcher::Request RequestFrom(const QByteArray& posted) {
  const qsizetype lineEnd = posted.indexOf('\n');
  const QJsonObject json = QJsonDocument::fromJson(posted.left(lineEnd)).object();
  StreamFetcher::Request request;
  request.method =
      json.value(QStringLiteral("method")).toString(QStringLiteral("GET")).toUpper().toLatin1();
  request.url = json.value(QStringLiteral("url")).toString();
  for (const QJsonValue& header : json.value(QStringLiteral("headers")).toArray()) {
    const QJsonArray pair = header.toArray();
    if (pair.size() == 2)
      request.headers.emplace_back(pair[0].toString().toLatin1(), pair[1].toString().toUtf8());
  }
  if (lineEnd >= 0) request.body = posted.mid(lineEnd + 1);
  return request;
}

// Percent-encoding leaves plain ASCII without line breaks, so any URL, header value or reason fits
// on one header line.
QByteArray Encoded(const QJsonObject& json) {
  return QUrl::toPercentEncoding(
      QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
}

QByteArray AnswerHeader(const MovieRequests::Answer& answer) {
  QJsonArray headers;
  for (const auto& [name, value] : answer.headers) {
    headers.append(QJsonArray{QString::fromLatin1(name), QString::fromUtf8(value)});
  }
  return "X-Movie-Answer: " + Encoded({{QStringLiteral("status"), answer.status},
                                       {QStringLiteral("url"), answer.url},
                                       {QStringLiteral("redirected"), answer.redirected},
                                       {QStringLiteral("headers"), headers}});
}

// Security is told apart by name, and every other failure reaches the page as "io".
QByteArray FailureHeader(MovieRequests::Failure failure, const QString& reason) {
  const QString kind = failure == MovieRequests::Failure::Security ? QStringLiteral("security")
                                                                   : QStringLiteral("io");
  return "X-Movie-Failure: " +
         Encoded({{QStringLiteral("kind"), kind}, {QStringLiteral("reason"), reason}});
}

// One request of the page, from its head to the end of its answer, on a connection of its own.
class MovieRequestExchange final : public QObject {
 public:
  MovieRequestExchange(QTcpSocket* socket, MovieRequests& requests, const QByteArray& path,
                       const QString& pageOrigin, QObject* parent)
      : QObject(parent),
        socket_(socket),
        requests_(requests),
        path_(path),
        pageOrigin_(pageOrigin.toUtf8()) {
    // The socket becomes a child here, so deleting the exchange on disconnection deletes the
    // socket with it.
    socket_->setParent(this);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket_, &QTcpSocket::readyRead, this, &MovieRequestExchange::readMore);
    connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
  }

  ~MovieRequestExchange() override {
    // The request's callbacks hold a bare pointer to this exchange, so one still open must be
    // cancelled before the exchange goes.
    if (open_) requests_.cancel(id_);
  }

 private:
  void readMore() {
    if (started_) return;  // the page sends nothing after its request
    received_.append(socket_->readAll());
    if (!head_) {
      // The head may arrive in several pieces; until its blank line is found, the bytes only
      // gather, up to the limit.
      const qsizetype end = received_.indexOf("\r\n\r\n");
      if (end < 0) {
        if (received_.size() > kLargestHead) refuse("431 Request Header Fields Too Large");
        return;
      }
      head_ = ReadHead(received_.left(end));
      // Drops the head and its four closing bytes, so that received_ holds nothing but body from
      // here on.
      received_.remove(0, end + 4);
      if (!head_) return refuse("400 Bad Request");
      if (head_->origin != pageOrigin_ || head_->path != path_) return refuse("403 Forbidden");
      if (head_->method != "POST" || head_->contentLength < 0) return refuse("400 Bad Request");
      if (head_->contentLength > kLargestBody) return refuse("413 Content Too Large");
    }
    // With a length of 100 and 60 bytes here, this returns; the next readyRead finds head_ set and
    // comes straight back to this test.
    if (received_.size() < head_->contentLength) return;
    received_.truncate(head_->contentLength);
    start();
  }

  void start() {
    started_ = true;
    open_ = true;  // an answer may end before open() returns
    const std::uint64_t id =
        requests_.open(RequestFrom(std::exchange(received_, {})),
                       {[this](const MovieRequests::Answer& answer) {
                          // Chunked, because the head goes out before the length of the body is
                          // known.
                          writeHead(AnswerHeader(answer) + "\r\nTransfer-Encoding: chunked");
                        },
                        [this](QByteArray piece) {
                          // Each piece is one chunk, led by its size in hexadecimal: 26 bytes are
                          // announced as "1a".
                          socket_->write(QByteArray::number(piece.size(), 16) + "\r\n");
                          socket_->write(piece);
                          socket_->write("\r\n");
                        },
                        [this](std::optional<MovieRequests::Failure> failure,
                               const QString& reason) { finish(failure, reason); }});
    // If finish() already ran inside open(), the request is over and there is nothing left to
    // cancel, so its id is not kept.
    if (open_) id_ = id;
  }

  // Ends the exchange in one of three ways: a completed body, a cut connection when the answer had
  // begun, or a failure header when it had not.
  void finish(std::optional<MovieRequests::Failure> failure, const QString& reason) {
    open_ = false;
    if (!failure) {
      // The chunk of size zero tells the browser that the body is complete; a cut connection lacks
      // it.
      socket_->write("0\r\n\r\n");
    } else if (answered_) {
      socket_->abort();  // the page's read of the body fails
      deleteLater();
      return;
    } else {
      writeHead(FailureHeader(*failure, reason) + "\r\nContent-Length: 0");
    }
    // Sends what is still queued before closing; the disconnected signal then deletes the
    // exchange.
    socket_->disconnectFromHost();
  }

  // `lines` comes without its last line end, which is added here with the blank line. The page has
  // another origin than this server, so its script can read the two X-Movie headers only because
  // they are exposed.
  void writeHead(const QByteArray& lines) {
    answered_ = true;
    socket_->write("HTTP/1.1 200 OK\r\nAccess-Control-Allow-Origin: " + pageOrigin_ +
                   "\r\nAccess-Control-Expose-Headers: X-Movie-Answer, X-Movie-Failure"
                   "\r\nCache-Control: no-store\r\nContent-Type: application/octet-stream"
                   "\r\nConnection: close\r\n" +
                   lines + "\r\n\r\n");
  }

  // Setting started_ makes readMore() ignore whatever still arrives. The reply carries no
  // Access-Control-Allow-Origin, so a page's script sees just a failed request, not the status.
  void refuse(const QByteArray& status) {
    VtLog(QStringLiteral("Movie request refused: ") + QString::fromLatin1(status));
    started_ = true;
    socket_->write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket_->disconnectFromHost();
  }

  QTcpSocket* socket_;
  MovieRequests& requests_;
  const QByteArray path_;
  const QByteArray pageOrigin_;
  QByteArray received_;
  std::optional<PostHead> head_;
  bool started_ = false;
  bool open_ = false;
  bool answered_ = false;
  std::uint64_t id_ = 0;
};

}  // namespace

MovieRequestServer::MovieRequestServer(MovieRequests& requests, QString pageOrigin, QObject* parent)
    : QObject(parent),
      requests_(requests),
      pageOrigin_(std::move(pageOrigin)),
      path_("/" + RandomBytes(32).toHex() + "/request") {
  connect(&server_, &QTcpServer::newConnection, this, &MovieRequestServer::acceptPending);
  // Port 0 lets the system pick a free port, which address() reads back.
  if (!server_.listen(QHostAddress::LocalHost, 0)) {
    throw PlayerError(QStringLiteral("The game's request server cannot listen: ") +
                      server_.errorString());
  }
}

// The exchanges are children and go after this body, cancelling their open requests, so the
// MovieRequests object must outlive the server.
MovieRequestServer::~MovieRequestServer() { server_.close(); }

QString MovieRequestServer::address() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()) +
         QString::fromLatin1(path_);
}

void MovieRequestServer::acceptPending() {
  // One signal may stand for several waiting connections, so the queue is emptied. Each exchange
  // deletes itself, or goes with this parent.
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    new MovieRequestExchange(socket, requests_, path_, pageOrigin_, this);
  }
}

}  // namespace vintra
