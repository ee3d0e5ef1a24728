#include "service/sandbox/publisher_sandbox.h"

#include <chrono>

#include "base/error.h"
#include "service/sandbox/game_routes.h"
#include "service/sandbox/id_login_routes.h"
#include "service/sandbox/sso_routes.h"
#include "service/server_setup.h"

namespace vintra::service {

namespace {

// Login forms and game-key requests are tiny.
constexpr std::size_t kLargestBody = 64 * 1024;

std::unique_ptr<httplib::SSLServer> NewServer(const ServiceCertificate& certificate,
                                              ConnectionGuard& guard, std::ostream& accessLog) {
  auto server =
      std::make_unique<httplib::SSLServer>(certificate.certificate.get(), certificate.key.get());
  if (!server->is_valid()) {
    throw Error("ListenError", QStringLiteral("The TLS set-up of the publisher sandbox failed"));
  }
  SetUpServer(*server, kLargestBody, guard, accessLog);
  server->set_default_headers({{"X-Publisher-Sandbox", "1"}});
  return server;
}

QString HostText(const QString& address, int port) {
  const QString host = address.contains(QLatin1Char(':')) ? u'[' + address + u']' : address;
  return QStringLiteral("%1:%2").arg(host).arg(port);
}

QString BindHost(httplib::SSLServer& server, const QString& address, int port) {
  const std::string host = address.toStdString();
  const int bound = port == 0                         ? server.bind_to_any_port(host)
                    : server.bind_to_port(host, port) ? port
                                                      : -1;
  if (bound <= 0) {
    throw Error(
        "ListenError",
        QStringLiteral("The publisher sandbox cannot listen on %1 port %2").arg(address).arg(port));
  }
  return HostText(address, bound);
}

}  // namespace

PublisherSandbox::PublisherSandbox(ServiceStore& store, const Settings& settings,
                                   const ServiceCertificate& certificate, ConnectionGuard& guard,
                                   std::ostream& accessLog)
    : accounts_(store),
      context_{store, accounts_, settings, QString(), QString(), QString(), 0},
      gameSocket_(store) {
  id_.server = NewServer(certificate, guard, accessLog);
  sso_.server = NewServer(certificate, guard, accessLog);
  AddIdLoginRoutes(*id_.server, context_);
  AddGameRoutes(*id_.server, context_);
  AddSsoRoutes(*sso_.server, context_);
}

PublisherSandbox::~PublisherSandbox() { stop(); }

void PublisherSandbox::bind(const QString& address, int idPort, int ssoPort, int gameSocketPort) {
  context_.idHost = BindHost(*id_.server, address, idPort);
  context_.ssoHost = BindHost(*sso_.server, address, ssoPort);
  // The ID host's host is the listen address, so its movies are the ones the policy admits.
  gameSocket_.bind(address, gameSocketPort, address);
  context_.gameSocketAddress = address;
  context_.gameSocketPort = gameSocket_.port();
}

QString PublisherSandbox::gameSocketHost() const {
  return HostText(context_.gameSocketAddress, context_.gameSocketPort);
}

void PublisherSandbox::start() {
  gameSocket_.start();
  for (Host* host : {&id_, &sso_}) {
    host->serving = std::thread([host] {
      host->server->listen_after_bind();
      host->finished = true;
    });
  }
}

void PublisherSandbox::stop() {
  for (Host* host : {&id_, &sso_}) {
    if (!host->serving.joinable()) continue;
    // The server ignores a stop until it listens, so a thread that has just begun gets the
    // moment it needs.
    while (!host->finished && !host->server->is_running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    host->server->stop();
    host->serving.join();
  }
  gameSocket_.stop();
}

}  // namespace vintra::service
