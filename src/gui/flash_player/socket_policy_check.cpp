/*
 * Asks for a socket policy on one port at a time and emits the verdict. Each port gets a socket of
 * its own in ask(), and whatever ends the exchange first (a full answer, too long an answer, a
 * closed connection, an error or the time-out) goes to answered(), which judges it or asks the
 * target port next.
 */
#include "gui/flash_player/socket_policy_check.h"

#include "game/cross_domain_policy.h"

namespace vintra {

namespace {

constexpr int kMasterPolicyPort = 843;
constexpr int kTimeoutMs = 3000;
constexpr qsizetype kLongestPolicy = 64 * 1024;
// The length is given because the text ends in a NUL byte that must be sent too: 22 characters and
// the NUL make 23.
const QByteArray kPolicyRequest("<policy-file-request/>\0", 23);

}  // namespace

SocketPolicyCheck::SocketPolicyCheck(SocketTarget target, QString homeHost, QObject* parent)
    : QObject(parent), target_(std::move(target)), homeHost_(std::move(homeHost)) {
  timeout_.setSingleShot(true);
  timeout_.setInterval(kTimeoutMs);
  connect(&timeout_, &QTimer::timeout, this, [this] { answered(std::nullopt); });
}

void SocketPolicyCheck::start() { ask(kMasterPolicyPort); }

void SocketPolicyCheck::ask(int port) {
  askedPort_ = port;
  received_.clear();
  socket_ = new QTcpSocket(this);
  connect(socket_, &QTcpSocket::connected, socket_, [this] { socket_->write(kPolicyRequest); });
  connect(socket_, &QTcpSocket::readyRead, this, [this] {
    received_.append(socket_->readAll());
    const qsizetype end = received_.indexOf('\0');
    if (end >= 0) {
      answered(received_.left(end));
    } else if (received_.size() > kLongestPolicy) {
      answered(std::nullopt);
    }
  });
  connect(socket_, &QTcpSocket::disconnected, this, [this] {
    answered(received_.isEmpty() ? std::nullopt : std::optional<QByteArray>(received_));
  });
  connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    // A connection closed by the server is left to the disconnected handler, which still takes the
    // text received so far.
    if (error != QAbstractSocket::RemoteHostClosedError) answered(std::nullopt);
  });
  // Started anew for each port, so two silent ports take up to 6 seconds.
  timeout_.start();
  socket_->connectToHost(target_.host, static_cast<quint16>(port));
}

void SocketPolicyCheck::answered(std::optional<QByteArray> answer) {
  if (socket_ == nullptr) return;  // this port's answer was already taken
  timeout_.stop();
  QTcpSocket* const socket = socket_;
  // Cleared before the abort, which can itself signal a disconnection. The socket is deleted later
  // because this may run inside one of its signals.
  socket_ = nullptr;
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
  // When the target is port 843 itself, its one answer is judged as the target's.
  if (askedPort_ == kMasterPolicyPort && target_.port != kMasterPolicyPort) {
    switch (JudgeMasterPolicy(answer, homeHost_, target_.port)) {
      case MasterPolicyVerdict::Admit:
        Q_EMIT decided(true);
        return;
      case MasterPolicyVerdict::Refuse:
        Q_EMIT decided(false);
        return;
      case MasterPolicyVerdict::AskTargetPort:
        ask(target_.port);
        return;
    }
  }
  Q_EMIT decided(JudgeTargetPolicy(answer, homeHost_, target_.port));
}

}  // namespace vintra
