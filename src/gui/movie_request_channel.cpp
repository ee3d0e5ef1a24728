/*
 * Turns each text message from the page into a MovieRequests request and sends its answer back as
 * binary frames under the page's own id. The open_ table links the two sets of ids: an entry is
 * made before the request starts, receives the native id once open() has it, and goes when the end
 * callback runs. Entries left at destruction are cancelled, because the callbacks hold a plain
 * pointer to the channel.
 */
#include "gui/movie_request_channel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include "base/log.h"

namespace vintra {

namespace {

// Absent fields do not fail here: the method falls back to GET, and the address, headers and body
// stay empty. A header entry that is not a pair is skipped.
StreamFetcher::Request RequestFrom(const QJsonObject& json) {
  StreamFetcher::Request request;
  request.method = json.value(QStringLiteral("method")).toString(QStringLiteral("GET")).toUpper().toLatin1();
  request.url = json.value(QStringLiteral("url")).toString();
  for (const QJsonValue& header : json.value(QStringLiteral("headers")).toArray()) {
    const QJsonArray pair = header.toArray();
    if (pair.size() == 2) request.headers.emplace_back(pair[0].toString().toLatin1(), pair[1].toString().toUtf8());
  }
  request.body = QByteArray::fromBase64(json.value(QStringLiteral("body")).toString().toLatin1());
  return request;
}

QByteArray HeadJson(const MovieRequests::Answer& answer) {
  QJsonArray headers;
  for (const auto& [name, value] : answer.headers) {
    headers.append(QJsonArray{QString::fromLatin1(name), QString::fromUtf8(value)});
  }
  return QJsonDocument(QJsonObject{{QStringLiteral("status"), answer.status},
                                   {QStringLiteral("url"), answer.url},
                                   {QStringLiteral("redirected"), answer.redirected},
                                   {QStringLiteral("headers"), headers}})
      .toJson(QJsonDocument::Compact);
}

QByteArray FailureJson(MovieRequests::Failure failure, const QString& reason) {
  // Any failure other than Security reaches the page as "io".
  const QString kind = failure == MovieRequests::Failure::Security ? QStringLiteral("security") : QStringLiteral("io");
  return QJsonDocument(QJsonObject{{QStringLiteral("kind"), kind}, {QStringLiteral("reason"), reason}})
      .toJson(QJsonDocument::Compact);
}

}  // namespace

MovieRequestChannel::MovieRequestChannel(QWebSocket* page, MovieRequests& requests, QObject* parent)
    : QObject(parent), page_(page), requests_(requests) {
  page_->setParent(this);
  connect(page_, &QWebSocket::textMessageReceived, this, &MovieRequestChannel::open);
  connect(page_, &QWebSocket::disconnected, this, &QObject::deleteLater);
}

MovieRequestChannel::~MovieRequestChannel() {
  for (const std::uint64_t id : std::as_const(open_)) requests_.cancel(id);
}

void MovieRequestChannel::open(const QString& message) {
  const QJsonObject json = QJsonDocument::fromJson(message.toUtf8()).object();
  const auto id = static_cast<quint32>(json.value(QStringLiteral("id")).toDouble(-1));
  // Text that is not a JSON object parses to an empty one and is refused here for its missing id.
  // A repeated id is refused only while its first request is open; the page gets no frame for
  // either refusal.
  if (!json.contains(QStringLiteral("id")) || open_.contains(id)) {
    VtLog(QStringLiteral("Movie request refused: not a request"));
    return;
  }
  open_.insert(id, 0);  // an answer may end before open() returns
  const std::uint64_t ours = requests_.open(RequestFrom(json),
                                  {[this, id](const MovieRequests::Answer& answer) { send(id, 'H', HeadJson(answer)); },
                                   [this, id](QByteArray piece) { send(id, 'D', piece); },
                                   [this, id](std::optional<MovieRequests::Failure> failure, const QString& reason) {
                                     // Removed before the last frame goes out; the missing entry
                                     // also tells open() that the request has already ended.
                                     open_.remove(id);
                                     if (failure) {
                                       send(id, 'E', FailureJson(*failure, reason));
                                     } else {
                                       send(id, 'F', {});
                                     }
                                   }});
  // Storing without this check would put a finished id back, which would block its reuse and have
  // the destructor cancel a request that is over.
  if (open_.contains(id)) open_[id] = ours;
}

void MovieRequestChannel::send(quint32 id, char type, const QByteArray& payload) {
  // All five bytes are written below, so none needs clearing first: id 258 with type 'D' gives 00
  // 00 01 02 44.
  QByteArray message(5, Qt::Uninitialized);
  qToBigEndian(id, message.data());
  message[4] = type;
  message.append(payload);
  page_->sendBinaryMessage(message);
}

}  // namespace vintra
