/*
 * Carries the game movie's requests and works out which sockets it may be offered. prepare fetches
 * the home's configuration, and socketsKnown builds the bridge from the targets named there and
 * passes its declaration to the ready callback. openRequest turns a JSON request into a fetch and
 * returns the address at which the answer's stream is published.
 */
#include "gui/movie_network.h"

#include <QJsonArray>

#include "base/log.h"
#include "base/process_settings.h"
#include "base/settings.h"
#include "gui/flash_player_scheme.h"
#include "gui/movie_answer_stream.h"
#include "gui/movie_socket_bridge.h"

namespace vintra {

namespace {

constexpr qint64 kLargestAnswer = 256LL * 1024 * 1024;
constexpr int kConfigWaitMs = 10000;

std::unique_ptr<StreamFetcher> NewFetcher() {
  const auto readTimeout = std::chrono::milliseconds(
      Settings::instance().text(QStringLiteral("http.readTimeoutMs")).toLongLong());
  return std::make_unique<StreamFetcher>(ZingUserAgent().toUtf8(), kLargestAnswer, readTimeout);
}

StreamFetcher::Request RequestFrom(const QJsonObject& json) {
  StreamFetcher::Request request;
  request.method = json.value(QStringLiteral("method")).toString(QStringLiteral("GET")).toUpper().toLatin1();
  request.url = json.value(QStringLiteral("url")).toString();
  for (const QJsonValue& header : json.value(QStringLiteral("headers")).toArray()) {
    const QJsonArray pair = header.toArray();
    // An entry that is not a [name, value] pair is skipped and the request still goes out.
    if (pair.size() == 2) request.headers.emplace_back(pair[0].toString().toLatin1(), pair[1].toString().toUtf8());
  }
  // JSON text cannot hold arbitrary bytes, hence base64; a missing body becomes an empty one.
  request.body = QByteArray::fromBase64(json.value(QStringLiteral("body")).toString().toLatin1());
  return request;
}

}  // namespace

MovieNetwork::MovieNetwork(MovieHome home, QList<PortRange> homeSocketPorts,
                           FlashPlayerScheme& scheme, QObject* parent)
    : QObject(parent),
      scheme_(scheme),
      requests_(std::move(home), NewFetcher()),
      homeSocketPorts_(std::move(homeSocketPorts)) {
  prepareTimeout_.setSingleShot(true);
  prepareTimeout_.setInterval(kConfigWaitMs);
}

MovieNetwork::~MovieNetwork() {
  // Answers the page still reads end with the player.
  for (const QPointer<MovieAnswerStream>& stream : std::as_const(streams_)) {
    if (!stream) continue;
    // Disconnected first, since the stream's destroyed signal would otherwise call cancel on
    // requests_ during teardown.
    stream->disconnect(this);
    stream->finish(MovieRequests::Failure::Io, QStringLiteral("The player closed"));
  }
}

void MovieNetwork::prepare(std::function<void(const QJsonObject&)> ready) {
  ready_ = std::move(ready);
  if (requests_.home().host.isEmpty()) {
    // Without a home host there is no configuration to fetch: the callback gets an empty object at
    // once and no bridge is made.
    ready_({});
    return;
  }
  // One callback fills this buffer and another reads it, so they share its ownership.
  auto config = std::make_shared<QByteArray>();
  const std::uint64_t id = requests_.open(
      {QByteArrayLiteral("GET"), requests_.home().config.toString(), {}, {}},
      {[](const MovieRequests::Answer&) {}, [config](QByteArray piece) { config->append(piece); },
       [this, config](std::optional<MovieRequests::Failure> failure, const QString&) {
         // Stopped first, so that the timeout cannot reach socketsKnown a second time, when ready_
         // is already empty and calling it would throw.
         prepareTimeout_.stop();
         // A failed fetch names no sockets, but the bridge still gets the home's host and ports.
         socketsKnown(failure ? QList<SocketTarget>() : SocketTargetsNamedIn(*config));
       }});
  connect(&prepareTimeout_, &QTimer::timeout, this, [this, id] {
    requests_.cancel(id);
    VtLog(QStringLiteral("The game configuration did not arrive in time; its sockets are not known"));
    socketsKnown({});
  });
  prepareTimeout_.start();
}

void MovieNetwork::socketsKnown(const QList<SocketTarget>& named) {
  bridge_ = std::make_unique<MovieSocketBridge>(
      SocketTargets{requests_.home().host, homeSocketPorts_, named},
      FlashPlayerScheme::Origin().toString(QUrl::RemovePath), nullptr);
  // ready_ is emptied before the call, so what it captured is released once this single call
  // returns.
  std::exchange(ready_, {})(bridge_->declaration());
}

QUrl MovieNetwork::openRequest(const QJsonObject& json) {
  auto* stream = new MovieAnswerStream(this);
  // Entries whose stream was deleted have turned null; dropping them keeps the list from growing
  // with each request.
  streams_.removeAll(nullptr);
  streams_.append(stream);
  // The request's callbacks may run after the stream is deleted, and then do nothing.
  const QPointer<MovieAnswerStream> target(stream);
  const std::uint64_t id = requests_.open(
      RequestFrom(json),
      {[target](const MovieRequests::Answer& answer) {
         if (target) target->writeHead(answer);
       },
       [target](QByteArray piece) {
         if (target) target->writeData(piece);
       },
       [target](std::optional<MovieRequests::Failure> failure, const QString& reason) {
         if (target) target->finish(failure, reason);
       }});
  // The page stopped reading (or never claimed the answer): the request goes too.
  connect(stream, &QObject::destroyed, this, [this, id] { requests_.cancel(id); });
  return scheme_.PublishAnswer(stream);
}

}  // namespace vintra
