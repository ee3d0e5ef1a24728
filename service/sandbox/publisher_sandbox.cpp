/*
 * Wires two HTTPS servers and the game socket around one shared context. The constructor builds
 * the route tables, whose handlers refer to context_ while its host names are still empty; bind()
 * opens the ports and fills the names in, and start() then lets requests read them. Nothing here
 * locks the context, so bind() has to finish before start().
 */
#include "service/sandbox/publisher_sandbox.h"

#include "service/sandbox/game_routes.h"
#include "service/sandbox/id_login_routes.h"
#include "service/sandbox/sso_routes.h"
#include "service/server_setup.h"
#include "service/service_errors.h"

namespace vintra::service {

namespace {

// Login forms and game-key requests are tiny.
constexpr std::size_t kLargestBody = 64 * 1024;

// Every answer of the sandbox's hosts says what they are.
std::unique_ptr<HttpServer> NewSandboxServer(const ServiceCertificate& certificate,
                                             const ServiceOptions& options, RouteTable routes,
                                             AccessLog& accessLog) {
  return NewServer(certificate, LimitsOf(options, kLargestBody), std::move(routes), accessLog,
                   {{"X-Publisher-Sandbox", "1"}});
}

// Brackets keep an IPv6 address apart from its port: "::1" and 8443 give "[::1]:8443". An address
// without a colon stays as it is.
QString HostText(const QString& address, int port) {
  const QString host = address.contains(QLatin1Char(':')) ? u'[' + address + u']' : address;
  return QStringLiteral("%1:%2").arg(host).arg(port);
}

QString BindHost(HttpServer& server, const QString& address, int port) {
  const int bound = server.bind(address.toStdString(), port);
  if (bound <= 0) {
    throw ListenError(
        QStringLiteral("The publisher sandbox cannot listen on %1 port %2").arg(address).arg(port));
  }
  // Uses the port really opened, not the one asked for, which may be 0.
  return HostText(address, bound);
}

}  // namespace

PublisherSandbox::PublisherSandbox(ServiceStore& store, const Settings& settings,
                                   const ServiceCertificate& certificate,
                                   const ServiceOptions& options, AccessLog& accessLog)
    : accounts_(store),
      context_{store, accounts_, settings, QString(), QString(), QString(), 0},
      gameSocket_(store) {
  RouteTable idRoutes;
  // Both groups of routes go into one table because the login and the game pages live on the same
  // host.
  AddIdLoginRoutes(idRoutes, context_);
  AddGameRoutes(idRoutes, context_);
  id_ = NewSandboxServer(certificate, options, std::move(idRoutes), accessLog);
  RouteTable ssoRoutes;
  AddSsoRoutes(ssoRoutes, context_);
  sso_ = NewSandboxServer(certificate, options, std::move(ssoRoutes), accessLog);
}

// After an explicit stop() this runs stop() a second time, so stopping a server twice has to be
// harmless.
PublisherSandbox::~PublisherSandbox() { stop(); }

void PublisherSandbox::bind(const QString& address, int idPort, int ssoPort, int gameSocketPort) {
  context_.idHost = BindHost(*id_, address, idPort);
  context_.ssoHost = BindHost(*sso_, address, ssoPort);
  // The ID host's host is the listen address, so its movies are the ones the policy admits.
  gameSocket_.bind(address, gameSocketPort, address);
  context_.gameSocketAddress = address;
  // Read back after binding, since gameSocketPort may be 0.
  context_.gameSocketPort = gameSocket_.port();
}

QString PublisherSandbox::gameSocketHost() const {
  return HostText(context_.gameSocketAddress, context_.gameSocketPort);
}

void PublisherSandbox::start() {
  gameSocket_.start();
  id_->start();
  sso_->start();
}

void PublisherSandbox::stop() {
  id_->stop();
  sso_->stop();
  gameSocket_.stop();
}

}  // namespace vintra::service
