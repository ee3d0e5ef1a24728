#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "game/movie_requests.h"
#include "game/socket_targets.h"

namespace vintra {

class FlashPlayerScheme;
class MovieAnswerStream;
class MovieSocketBridge;

// The network of one player's movie, as the Flash Player gave it: the movie's HTTP requests go
// through Vintra's own client under the Flash rules (movie_requests.h) and reach the page through
// the player scheme as framed answers (movie_answer_stream.h); its sockets go through a bridge of
// this player's (movie_socket_bridge.h). Everything ends with this object. Use on the UI thread.
class MovieNetwork final : public QObject {
  Q_OBJECT

 public:
  MovieNetwork(MovieHome home, QList<PortRange> homeSocketPorts, FlashPlayerScheme& scheme,
               QObject* parent);
  ~MovieNetwork() override;

  // Reads the game's configuration to learn the sockets it names, opens the socket bridge, then
  // hands the page's socket declaration (MovieSocketBridge::declaration(), or an empty object when
  // the movie has no home) to `ready`, at the latest after a time-out.
  void prepare(std::function<void(const QJsonObject& sockets)> ready);

  // Starts a request the page forwards: {"method","url","headers":[[name,value],...],
  // "body": Base64}. Returns the player-scheme address the page reads the answer from.
  QUrl openRequest(const QJsonObject& request);

 private:
  void socketsKnown(const QList<SocketTarget>& named);

  FlashPlayerScheme& scheme_;
  MovieRequests requests_;
  const QList<PortRange> homeSocketPorts_;
  std::unique_ptr<MovieSocketBridge> bridge_;
  std::function<void(const QJsonObject&)> ready_;
  QTimer prepareTimeout_;
  QList<QPointer<MovieAnswerStream>> streams_;
};

}  // namespace vintra
