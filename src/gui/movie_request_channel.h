#pragma once

#include <QHash>
#include <QObject>
#include <QWebSocket>
#include <cstdint>

#include "game/movie_requests.h"

namespace vintra {

// The player page's web requests, over one WebSocket of its player's bridge: the page sends each
// request as a text message, JSON {"id","method","url","headers":[[name,value],...],"body":Base64},
// and native code makes it (movie_requests.h). The answer comes back as binary messages, each a
// 4-byte big-endian request id, one type byte and a payload:
//   'H' the head, JSON {"status","url","redirected","headers":[[name,value],...]}
//   'D' a piece of the body
//   'F' the end of a complete answer
//   'E' a failure, JSON {"kind":"io"|"security","reason"}; nothing follows it
// A WebSocket keeps a browser's own throughput, which the player scheme's answers do not reach.
// The channel ends, and its requests with it, when the page closes the WebSocket.
class MovieRequestChannel final : public QObject {
  Q_OBJECT

 public:
  // Takes the WebSocket over.
  MovieRequestChannel(QWebSocket* page, MovieRequests& requests, QObject* parent);
  ~MovieRequestChannel() override;

 private:
  void open(const QString& message);
  void send(quint32 id, char type, const QByteArray& payload);

  QWebSocket* page_;
  MovieRequests& requests_;
  QHash<quint32, std::uint64_t> open_;  // the page's request id -> ours
};

}  // namespace vintra
