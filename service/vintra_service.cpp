#include "service/vintra_service.h"

#include <chrono>
#include <thread>

#include "base/error.h"
#include "base/owner_only_file.h"
#include "service/api/account_handlers.h"
#include "service/api/boss_handlers.h"
#include "service/api/game_server_page.h"
#include "service/api/resource_routes.h"
#include "service/api/server_list_route.h"
#include "service/api/setup_handler.h"
#include "service/pages/page_routes.h"
#include "service/sandbox/captcha_redirect_route.h"
#include "service/server_setup.h"
#include "service/storage/service_database.h"

namespace vintra::service {

namespace {

// Envelopes are small; nothing the launcher sends comes near this.
constexpr std::size_t kLargestBody = 1024 * 1024;

const QString& PreparedFolder(const QString& folder) {
  if (!MakeOwnerOnlyFolder(folder)) {
    throw Error("FileError", QStringLiteral("The data folder cannot be made: %1").arg(folder));
  }
  return folder;
}

QString OriginOf(const QString& address, int port) {
  const QString host = address.contains(QLatin1Char(':')) ? u'[' + address + u']' : address;
  return QStringLiteral("https://%1:%2").arg(host).arg(port);
}

}  // namespace

VintraService::VintraService(const ServiceOptions& options, std::ostream& accessLog)
    : options_(options),
      certificate_(LoadOrCreateCertificate(PreparedFolder(options.dataFolder))),
      store_(OpenServiceDatabase(options.dataFolder)),
      resources_(ResourceCatalog::scan(options.resourceFolder)),
      context_{*store_, resources_, Settings::instance(), QString()},
      guard_(options.workers, options.requestDeadline),
      sandbox_(options.publisherSandbox
                   ? std::make_unique<PublisherSandbox>(*store_, context_.settings, certificate_,
                                                        guard_, accessLog)
                   : nullptr),
      server_(std::make_unique<httplib::SSLServer>(certificate_.certificate.get(),
                                                   certificate_.key.get())) {
  if (!server_->is_valid()) {
    throw Error("ListenError", QStringLiteral("The TLS set-up of the service failed"));
  }
  SetUpServer(*server_, kLargestBody, guard_, accessLog);
  addRoutes();
}

VintraService::~VintraService() = default;

void VintraService::addRoutes() {
  AddSetupRoute(*server_, context_);
  AddAccountRoutes(*server_, context_);
  AddBossRoutes(*server_, context_);
  AddGameServerRoute(*server_, context_);
  AddResourceRoutes(*server_, context_);
  AddServerListRoute(*server_, context_);
  AddPageRoutes(*server_);
  AddPublisherCaptchaRoute(*server_, sandbox_.get());
}

int VintraService::bind() {
  const std::string address = options_.address.toStdString();
  const int port = options_.port == 0 ? server_->bind_to_any_port(address)
                   : server_->bind_to_port(address, options_.port) ? options_.port
                                                                   : -1;
  if (port <= 0) {
    throw Error(
        "ListenError",
        QStringLiteral("Cannot listen on %1 port %2").arg(options_.address).arg(options_.port));
  }
  context_.origin = OriginOf(options_.address, port);
  if (sandbox_) {
    sandbox_->bind(options_.address, options_.sandboxIdPort, options_.sandboxSsoPort,
                   options_.sandboxGamePort);
  }
  return port;
}

void VintraService::run() {
  running_ = true;
  if (sandbox_) sandbox_->start();
  // A stop that came before the run must still close the bound socket, or connections would
  // wait on it unanswered; only a listening server can be stopped, so listen and stop at once.
  std::jthread earlyStop;
  if (stopRequested_) earlyStop = std::jthread([this] { stopOnceListening(); });
  server_->listen_after_bind();
  listenEnded_ = true;
  if (sandbox_) sandbox_->stop();
}

void VintraService::stop() {
  stopRequested_ = true;
  // A run that has begun is given the moment it needs to listen; one that begins later sees
  // the request itself.
  if (running_) stopOnceListening();
}

void VintraService::stopOnceListening() {
  while (!server_->is_running() && !listenEnded_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  server_->stop();
}

}  // namespace vintra::service
