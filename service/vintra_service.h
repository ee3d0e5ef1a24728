#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <ostream>

#include "service/access_log.h"
#include "service/api/service_context.h"
#include "service/certificate.h"
#include "service/http/http_server.h"
#include "service/options.h"
#include "service/resource_catalog.h"
#include "service/sandbox/publisher_sandbox.h"
#include "service/storage/service_store.h"

namespace vintra::service {

// The reference remote service: HTTPS with its own certificate, the API of the launcher, the
// game resources, and its storage in the data folder. Construction prepares everything (the
// data folder, certificate, database and resource digests); bind() opens the port; run() serves
// on the calling thread until stop() is called from another. With the publisher sandbox option,
// bind() opens the sandbox's two hosts and its game socket too, and run() serves them until it
// returns.
//   VintraService service(options, std::cout);
//   service.bind();
//   std::thread serving([&] { service.run(); });
//   ...
//   service.stop();
//   serving.join();
class VintraService {
 public:
  // Requests are logged to accessLog, which must outlive the service.
  VintraService(const ServiceOptions& options, std::ostream& accessLog);
  ~VintraService();
  VintraService(const VintraService&) = delete;
  VintraService& operator=(const VintraService&) = delete;

  // Opens the listening socket (and the sandbox's) and returns the service's port. Raises
  // ListenError when an address or port cannot be used.
  int bind();
  // Serves until stop(); returns at once if stop() came first. The port is closed when it returns.
  void run();
  // Any thread may call it, before, during or after run().
  void stop();

  // "https://address:port" it listens on, after bind().
  QString origin() const { return listeningOrigin_; }
  const QString& certificateSha256() const { return certificate_.sha256; }
  ServiceStore& store() { return *store_; }
  // The publisher sandbox, or null when the service runs without it.
  PublisherSandbox* sandbox() { return sandbox_.get(); }

 private:
  RouteTable routes();

  ServiceOptions options_;
  ServiceCertificate certificate_;
  std::unique_ptr<ServiceStore> store_;
  ResourceCatalog resources_;
  ServiceContext context_;
  QString listeningOrigin_;
  AccessLog accessLog_;  // before the servers that write to it, so it outlives them
  std::unique_ptr<PublisherSandbox> sandbox_;
  std::unique_ptr<HttpServer> server_;
  std::atomic<bool> stopRequested_ = false;
};

}  // namespace vintra::service
