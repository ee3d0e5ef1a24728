/*
 * Assembles the service in the constructor, opens its ports in bind() and serves in run() until
 * stop() sets a flag. The route handlers share context_, which refers to the store, the resources
 * and the settings. Its origin stays empty until bind() fills it, so bind() has to come before
 * run().
 */
#include "service/vintra_service.h"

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
#include "service/service_errors.h"
#include "service/storage/service_database.h"

namespace vintra::service {

namespace {

// Envelopes are small; nothing the launcher sends comes near this.
constexpr std::size_t kLargestBody = 1024 * 1024;

// Returns its argument so that the folder can be made within the constructor's initializer list,
// before the certificate is loaded from it.
const QString& PreparedFolder(const QString& folder) {
  if (!MakeOwnerOnlyFolder(folder)) {
    throw FileError(QStringLiteral("The data folder cannot be made: %1").arg(folder));
  }
  return folder;
}

QString OriginOf(const QString& address, int port) {
  const QString host = address.contains(QLatin1Char(':')) ? u'[' + address + u']' : address;
  return QStringLiteral("https://%1:%2").arg(host).arg(port);
}

// How many threads may use the store at once: the workers of the service's host, and with the
// publisher sandbox those of its two hosts and the thread of its game socket.
int StoreUsers(const ServiceOptions& options) {
  // With 8 workers this is 8 without the sandbox and 3 * 8 + 1 = 25 with it.
  return options.publisherSandbox ? 3 * options.workers + 1 : options.workers;
}

}  // namespace

// The members are built in the order the class declares them, and each step uses earlier ones.
// server_ must stay last, since routes() hands out context_ and the sandbox pointer.
VintraService::VintraService(const ServiceOptions& options, std::ostream& accessLog)
    : options_(options),
      certificate_(LoadOrCreateCertificate(PreparedFolder(options.dataFolder))),
      store_(OpenServiceDatabase(options.dataFolder, options.database, StoreUsers(options))),
      resources_(ResourceCatalog::scan(options.resourceFolder)),
      context_{*store_, resources_, Settings::instance(), QString()},
      accessLog_(accessLog),
      sandbox_(options.publisherSandbox
                   ? std::make_unique<PublisherSandbox>(*store_, context_.settings, certificate_,
                                                        options, accessLog_)
                   : nullptr),
      server_(NewServer(certificate_, LimitsOf(options, kLargestBody), routes(), accessLog_)) {}

VintraService::~VintraService() = default;

RouteTable VintraService::routes() {
  RouteTable routes;
  AddSetupRoute(routes, context_);
  AddAccountRoutes(routes, context_);
  AddBossRoutes(routes, context_);
  AddGameServerRoute(routes, context_);
  AddResourceRoutes(routes, context_);
  AddServerListRoute(routes, context_);
  AddPageRoutes(routes);
  AddPublisherCaptchaRoute(routes, sandbox_.get());
  return routes;
}

int VintraService::bind() {
  const int port = server_->bind(options_.address.toStdString(), options_.port);
  if (port <= 0) {
    throw ListenError(
        QStringLiteral("Cannot listen on %1 port %2").arg(options_.address).arg(options_.port));
  }
  listeningOrigin_ = OriginOf(options_.address, port);
  // Handlers see the configured public origin when there is one, while origin() keeps reporting
  // the address and port listened on.
  context_.origin = options_.publicOrigin.isEmpty() ? listeningOrigin_ : options_.publicOrigin;
  if (sandbox_) {
    sandbox_->bind(options_.address, options_.sandboxIdPort, options_.sandboxSsoPort,
                   options_.sandboxGamePort);
  }
  return port;
}

void VintraService::run() {
  // After an early stop() nothing is started, but the calls below still run to shut down what
  // bind() opened.
  if (!stopRequested_) {
    if (sandbox_) sandbox_->start();
    server_->start();
    // Blocks only while the flag is false, so a stop() that comes between the check above and this
    // line is not missed.
    stopRequested_.wait(false);
  }
  server_->stop();
  if (sandbox_) sandbox_->stop();
}

void VintraService::stop() {
  // The flag must change before the notification, because a woken waiter checks the value again
  // and would go back to sleep on false.
  stopRequested_ = true;
  stopRequested_.notify_all();
}

}  // namespace vintra::service
