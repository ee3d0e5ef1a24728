#pragma once

#include <QByteArrayList>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QWebSocket>

#include "game/socket_targets.h"

namespace vintra {

// One socket of the game movie: the player's WebSocket on one side, the game server's TCP
// connection on the other, opened once the server's socket policy admits it. Bytes the movie
// sends before then wait. When either side closes, so does the other, and the link deletes itself.
class MovieSocketLink final : public QObject {
  Q_OBJECT

 public:
  // Takes the WebSocket over.
  MovieSocketLink(QWebSocket* movieSide, SocketTarget target, QString homeHost, QObject* parent);

 private:
  void admitted(bool admitted);
  void close(const QString& reason);

  const SocketTarget target_;
  QWebSocket* movieSide_;
  QTcpSocket* serverSide_ = nullptr;
  QByteArrayList waiting_;
  bool closing_ = false;
};

}  // namespace vintra
