/*
 * Accepts the page's WebSockets on a loopback port and turns each into a link to a game server.
 * The constructor starts listening, and declaration() then gives the page the address with its
 * port and secret. For each connection, acceptPending() checks origin and secret, targetOf() reads
 * host and port from the path, and a MovieSocketLink takes the socket over; a connection that
 * fails a check is closed.
 */
#include "gui/flash_player/movie_socket_bridge.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>

#include "base/error.h"
#include "base/log.h"
#include "base/random_bytes.h"
#include "gui/flash_player/movie_socket_link.h"

namespace vintra {

MovieSocketBridge::MovieSocketBridge(SocketTargets targets, QString pageOrigin, QObject* parent)
    : QObject(parent),
      targets_(std::move(targets)),
      pageOrigin_(std::move(pageOrigin)),
      secret_(QString::fromLatin1(RandomBytes(32).toHex())),
      server_(QStringLiteral("Vintra"), QWebSocketServer::NonSecureMode) {
  connect(&server_, &QWebSocketServer::originAuthenticationRequired, this,
          [this](QWebSocketCorsAuthenticator* authenticator) {
            // Decides during the handshake, so a page of another origin never gets an open
            // WebSocket.
            authenticator->setAllowed(authenticator->origin() == pageOrigin_);
          });
  connect(&server_, &QWebSocketServer::newConnection, this, &MovieSocketBridge::acceptPending);
  // The system picks the port, so declaration() makes sense only once this has succeeded.
  if (!server_.listen(QHostAddress::LocalHost, 0)) {
    throw PlayerError(QStringLiteral("The game's socket bridge cannot listen: ") + server_.errorString());
  }
}

MovieSocketBridge::~MovieSocketBridge() { server_.close(); }

QJsonObject MovieSocketBridge::declaration() const {
  QJsonArray homePorts;
  for (const PortRange& range : targets_.homePorts) homePorts.append(QJsonArray{range.first, range.last});
  QJsonArray named;
  for (const SocketTarget& target : targets_.named) {
    named.append(QJsonObject{{QStringLiteral("host"), target.host}, {QStringLiteral("port"), target.port}});
  }
  return {{QStringLiteral("bridge"),
           QStringLiteral("ws://127.0.0.1:%1/%2/").arg(server_.serverPort()).arg(secret_)},
          {QStringLiteral("homeHost"), targets_.homeHost},
          {QStringLiteral("homePorts"), homePorts},
          {QStringLiteral("named"), named}};
}

// The target of a path "/secret/host/port".
std::optional<SocketTarget> MovieSocketBridge::targetOf(const QStringList& parts) const {
  // The leading slash makes an empty first part: "/s/example.org/843" splits into "", "s",
  // "example.org" and "843".
  if (parts.size() != 4) return std::nullopt;
  bool portOk = false;
  // The host is decoded after the split, so an encoded slash in it cannot add a part. It is put in
  // lower case before the comparison with the targets.
  const SocketTarget target{QUrl::fromPercentEncoding(parts.at(2).toUtf8()).toLower(),
                            parts.at(3).toInt(&portOk)};
  // toInt() returns 0 for text that is not a number, so only portOk tells a bad port.
  if (!portOk || !targets_.contains(target)) return std::nullopt;
  return target;
}

void MovieSocketBridge::acceptPending() {
  while (QWebSocket* socket = server_.nextPendingConnection()) {
    const QStringList parts = socket->requestUrl().path(QUrl::FullyEncoded).split(QLatin1Char('/'));
    // The size is tested before at(1) is read, as a short path has no such part.
    const bool fromPage = socket->origin() == pageOrigin_ && parts.size() > 2 &&
                          parts.at(0).isEmpty() && parts.at(1) == secret_;
    const std::optional<SocketTarget> target = fromPage ? targetOf(parts) : std::nullopt;
    if (target) {
      // As a child of the bridge, the link ends with it if it has not deleted itself before.
      new MovieSocketLink(socket, *target, targets_.homeHost, this);
    } else {
      VtLog(QStringLiteral("Game socket bridge refused a connection from ") + socket->origin());
      socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
      socket->deleteLater();
    }
  }
}

}  // namespace vintra
