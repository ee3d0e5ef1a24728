#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <optional>

#include "game/socket_targets.h"

namespace vintra {

// Asks a game server whether the movie may connect, as the Flash Player asked: the master socket
// policy on port 843 first, then the target port itself, each with "<policy-file-request/>" and a
// NUL byte, each answer read up to its NUL byte or the end of the connection. A host that does not
// answer within the time-out counts as having no policy. Emits decided() once.
class SocketPolicyCheck final : public QObject {
  Q_OBJECT

 public:
  SocketPolicyCheck(SocketTarget target, QString homeHost, QObject* parent);
  void start();

 Q_SIGNALS:
  void decided(bool admitted);

 private:
  void ask(int port);
  void answered(std::optional<QByteArray> answer);

  const SocketTarget target_;
  const QString homeHost_;
  int askedPort_ = 0;
  QByteArray received_;
  QPointer<QTcpSocket> socket_;
  QTimer timeout_;
};

}  // namespace vintra
