/*
 * Carries bytes between one WebSocket of the movie and one TCP connection. The constructor starts
 * the policy check; admitted() then opens the server side or closes the link. Until that side is
 * connected, the movie's messages queue in waiting_. Every ending, from either side, goes through
 * close(), which acts once.
 */
#include "gui/flash_player/movie_socket_link.h"

#include "base/log.h"
#include "gui/flash_player/socket_policy_check.h"

namespace vintra {

MovieSocketLink::MovieSocketLink(QWebSocket* movieSide, SocketTarget target, QString homeHost,
                                 QObject* parent)
    : QObject(parent), target_(std::move(target)), movieSide_(movieSide) {
  movieSide_->setParent(this);
  connect(movieSide_, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray& bytes) {
    // The state is tested too, because the server socket exists for a while before it is
    // connected.
    if (serverSide_ != nullptr && serverSide_->state() == QAbstractSocket::ConnectedState) {
      serverSide_->write(bytes);
    } else {
      waiting_.append(bytes);
    }
  });
  connect(movieSide_, &QWebSocket::disconnected, this, [this] { close({}); });
  auto* check = new SocketPolicyCheck(target_, std::move(homeHost), this);
  connect(check, &SocketPolicyCheck::decided, this, [this, check](bool admitted) {
    // The check is still sending its signal here, so it is deleted later, from the event loop.
    check->deleteLater();
    this->admitted(admitted);
  });
  // Started last, so that its decision cannot come before the handler is connected.
  check->start();
}

void MovieSocketLink::admitted(bool admitted) {
  // The movie may have closed its socket while the check ran, and the link only awaits deletion
  // then.
  if (closing_) return;
  if (!admitted) {
    close(QStringLiteral("the socket policy of %1 does not admit port %2").arg(target_.host).arg(target_.port));
    return;
  }
  serverSide_ = new QTcpSocket(this);
  connect(serverSide_, &QTcpSocket::connected, this, [this] {
    // Sends the queued messages in their order; later ones find the connected state and are
    // written directly.
    for (const QByteArray& bytes : std::exchange(waiting_, {})) serverSide_->write(bytes);
  });
  connect(serverSide_, &QTcpSocket::readyRead, this,
          [this] { movieSide_->sendBinaryMessage(serverSide_->readAll()); });
  connect(serverSide_, &QTcpSocket::disconnected, this, [this] { close({}); });
  connect(serverSide_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    // A server that simply hangs up also reports an error, but that is an ordinary end and is left
    // to the disconnected handler.
    if (error != QAbstractSocket::RemoteHostClosedError) close(serverSide_->errorString());
  });
  serverSide_->connectToHost(target_.host, static_cast<quint16>(target_.port));
}

void MovieSocketLink::close(const QString& reason) {
  // Closing the two sockets below raises their disconnected signals, which call close() again.
  if (closing_) return;
  closing_ = true;
  if (!reason.isEmpty()) {
    VtLog(QStringLiteral("Game socket to %1:%2 closed: %3").arg(target_.host).arg(target_.port).arg(reason));
  }
  if (serverSide_ != nullptr) {
    // Passes on the server's last bytes before the close frame, after which the movie would get
    // nothing more.
    if (serverSide_->bytesAvailable() > 0) movieSide_->sendBinaryMessage(serverSide_->readAll());
    serverSide_->disconnectFromHost();
  }
  if (movieSide_->state() == QAbstractSocket::ConnectedState) {
    // An empty reason means an ordinary end; a refused policy and a failed connection both use the
    // other code.
    movieSide_->close(reason.isEmpty() ? QWebSocketProtocol::CloseCodeNormal
                                       : QWebSocketProtocol::CloseCodePolicyViolated,
                      reason.left(120));  // a close frame's reason is short
  }
  deleteLater();
}

}  // namespace vintra
