#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QWebSocketServer>
#include <optional>

#include "game/socket_targets.h"

namespace vintra {

// The game movie's network between its page and Vintra. The player opens a socket as a WebSocket
// to the address it was told for that host and port (its socket proxies); this bridge, served by
// Vintra on 127.0.0.1, connects each such WebSocket to the TCP port of the game server and carries
// the bytes both ways.
// - Only the player page may use it: its address holds a random secret, and the page's origin is
//   checked in the handshake.
// - It connects only to the targets it was made for, and only where the server's socket policy
//   admits the movie's home host on that port (socket_policy_check.h); a refused socket is closed.
// - Every connection ends with the bridge, which belongs to one player.
class MovieSocketBridge final : public QObject {
  Q_OBJECT

 public:
  MovieSocketBridge(SocketTargets targets, QString pageOrigin, QObject* parent);
  ~MovieSocketBridge() override;

  // What the player page needs to declare every target as a socket proxy:
  // {"bridge": "ws://127.0.0.1:<port>/<secret>/", "homeHost", "homePorts": [[first,last],...],
  //  "named": [{"host","port"}, ...]}; a target's proxy address is bridge + host + "/" + port.
  QJsonObject declaration() const;

 private:
  void acceptPending();
  // The target a request path names, when the secret is right and the target is one of ours.
  std::optional<SocketTarget> targetOf(const QStringList& pathParts) const;

  const SocketTargets targets_;
  const QString pageOrigin_;
  const QString secret_;
  QWebSocketServer server_;
};

}  // namespace vintra
