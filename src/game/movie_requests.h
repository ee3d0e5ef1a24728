#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "game/movie_home.h"
#include "net/stream_fetcher.h"

namespace vintra {

// The game movie's HTTP and HTTPS requests, with the rights the Flash Player gave a movie at home
// on its game host:
// - its home host it reads freely;
// - another host's answers it reads only when that host's "/crossdomain.xml" admits the home host
//   (asked once per scheme, host and port, and kept for the life of this object);
// - pictures and movies (PNG, JPEG, GIF, SWF) it may fetch with a GET from any host, to show them;
// - each redirect hop is held to the same rules, ten hops at most.
// Everything is called and answered on one thread, the one `post` hands its steps to; the
// transfers run on the fetcher's thread.
class MovieRequests {
 public:
  // Queues a step, in order, for the thread this object is used on.
  using Post = std::function<void(std::function<void()>)>;
  struct Answer {
    int status = 0;
    QString url;  // after redirects
    bool redirected = false;
    HeaderPairs headers;
  };
  enum class Failure { Io, Security };
  // head once before any data; end once, last, with a failure when the request failed.
  struct Sink {
    std::function<void(const Answer&)> head;
    std::function<void(QByteArray piece)> data;
    std::function<void(std::optional<Failure> failure, const QString& reason)> end;
  };

  MovieRequests(MovieHome home, std::unique_ptr<StreamFetcher> fetcher, Post post);
  ~MovieRequests();
  MovieRequests(const MovieRequests&) = delete;
  MovieRequests& operator=(const MovieRequests&) = delete;

  // Starts a request; its sink hears the answer. Returns the number cancel() takes.
  std::uint64_t open(StreamFetcher::Request request, Sink sink);
  // Drops a request; its sink hears nothing more.
  void cancel(std::uint64_t id);

 private:
  // How a request may use what it gets: freely, or only when it proves to be a picture or a movie.
  enum class Access { Read, DisplayOnly };
  class Inbox;
  struct Pending;
  struct Policy {
    bool known = false;
    bool admits = false;
    std::vector<std::uint64_t> waiting;
  };

  void route(std::uint64_t id);
  void send(std::uint64_t id, Access access);
  void askPolicy(const QString& origin);
  void policyArrived(const QString& origin, bool admits);
  void headArrived(std::uint64_t id, const StreamFetcher::Head& head);
  void dataArrived(std::uint64_t id, QByteArray piece);
  void endArrived(std::uint64_t id, const std::optional<QString>& error);
  void release(std::uint64_t id, QByteArray bytes);
  void finish(std::uint64_t id, std::optional<Failure> failure, const QString& reason);
  // Runs a step on this object's thread while it lives.
  Post postWhileAlive();

  const MovieHome home_;
  std::unique_ptr<StreamFetcher> fetcher_;
  const Post post_;
  std::unordered_map<std::uint64_t, std::unique_ptr<Pending>> pending_;
  QHash<QString, Policy> policies_;  // by origin
  std::uint64_t nextId_ = 1;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Whether the bytes begin like a picture or a movie the Flash Player would show from any host.
bool LooksDisplayable(const QByteArray& start);

}  // namespace vintra
