#pragma once

#include <QString>
#include <memory>

#include "base/settings.h"
#include "service/access_log.h"
#include "service/certificate.h"
#include "service/http/http_server.h"
#include "service/options.h"
#include "service/sandbox/game_socket_server.h"
#include "service/sandbox/sandbox_accounts.h"
#include "service/sandbox/sandbox_context.h"
#include "service/storage/service_store.h"

namespace vintra::service {

// The publisher sandbox: stand-ins for the publisher's ID host and SSO host, each an HTTPS
// server of its own on the service's address and certificate, answering the login and game-key
// exchanges for the sandbox accounts in the store. It is as strict as the real publisher about
// what the launcher sends (request_checks.h) and answers the way real sites do: 301, 303 and 307
// hops, relative addresses, cookies from both hosts with prefixed names. Every answer carries the
// header "X-Publisher-Sandbox: 1". Beside them runs the game socket (game_socket_server.h), which
// each server's config.xml names. bind() opens the three ports, start() serves each on a thread of
// its own, stop() ends them and waits for their threads (on the thread that called start(), or any
// one thread at all when start() never ran).
class PublisherSandbox {
 public:
  // Connections are under the limits of the options, and requests are logged to accessLog; the
  // log and the settings must outlive the sandbox.
  PublisherSandbox(ServiceStore& store, const Settings& settings,
                   const ServiceCertificate& certificate, const ServiceOptions& options,
                   AccessLog& accessLog);
  ~PublisherSandbox();
  PublisherSandbox(const PublisherSandbox&) = delete;
  PublisherSandbox& operator=(const PublisherSandbox&) = delete;

  // Port 0 picks a free port. Raises ListenError when a port cannot be used.
  void bind(const QString& address, int idPort, int ssoPort, int gameSocketPort);
  void start();
  void stop();

  // "address:port" of each host (an IPv6 address in brackets), after bind().
  QString idHost() const { return context_.idHost; }
  QString ssoHost() const { return context_.ssoHost; }
  QString gameSocketHost() const;
  SandboxAccounts& accounts() { return accounts_; }

 private:
  SandboxAccounts accounts_;
  SandboxContext context_;
  std::unique_ptr<HttpServer> id_;
  std::unique_ptr<HttpServer> sso_;
  GameSocketServer gameSocket_;
};

}  // namespace vintra::service
