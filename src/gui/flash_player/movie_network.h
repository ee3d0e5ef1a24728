#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

#include "game/movie_requests.h"
#include "game/socket_targets.h"

namespace vintra {

class MovieRequestServer;
class MovieSocketBridge;

// The network of one player's movie, as the Flash Player gave it: the movie's HTTP requests go
// through Vintra's own client under the Flash rules (movie_requests.h), its sockets to game
// servers, and both reach the page through loopback servers of this player's (movie_socket_bridge.h,
// movie_request_server.h). The requests and their server run on a thread of this network's own,
// so that an answer streams to the page however busy the window keeps the UI thread. Everything
// ends with this object. Use on the UI thread.
class MovieNetwork final : public QObject {
  Q_OBJECT

 public:
  // `pageOrigin` is the only origin whose page may use the bridge.
  MovieNetwork(MovieHome home, QList<PortRange> homeSocketPorts, QString pageOrigin, QObject* parent);
  ~MovieNetwork() override;

  // Reads the game's configuration to learn the sockets it names, opens the bridge and the request
  // server, then hands the page's declaration of them to `ready`, at the latest after a time-out:
  // MovieSocketBridge::declaration() with "requests", the request server's address.
  void prepare(std::function<void(const QJsonObject& network)> ready);

 private:
  // Runs the step on the requests' thread.
  void onRequestsThread(std::function<void()> step);
  void readConfig();  // on the requests' thread
  void socketsKnown(const QList<SocketTarget>& named);

  const MovieHome home_;
  const QList<PortRange> homeSocketPorts_;
  const QString pageOrigin_;
  QThread requestsThread_;
  QObject* requestsContext_;  // lives on requestsThread_, for the steps sent there
  std::unique_ptr<MovieRequests> requests_;  // used on requestsThread_ only
  std::uint64_t configRequest_ = 0;          // on requestsThread_
  std::unique_ptr<MovieSocketBridge> bridge_;
  std::unique_ptr<MovieRequestServer> requestServer_;  // moved to requestsThread_
  std::function<void(const QJsonObject&)> ready_;
  QTimer prepareTimeout_;
};

}  // namespace vintra
