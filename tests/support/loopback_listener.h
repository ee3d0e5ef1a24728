#pragma once

#include <QString>
#include <string>

namespace vintra {

// A plain TCP socket listening on 127.0.0.1 that never answers: the place a plain http address
// points to when a test must show that the client did not even connect. Connections wait in the
// socket's backlog, so one made at any time before wasConnected() is seen.
class LoopbackListener {
 public:
  LoopbackListener();
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int port() const { return port_; }
  QString httpUrl(const std::string& path) const;  // "http://127.0.0.1:PORT" + path
  bool wasConnected() const;

 private:
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace vintra
