#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "base/process_settings.h"
#include "service/vintra_service.h"

namespace vintra::service::test {

// vintra-service running in this process on a free loopback port, serving on a thread of its
// own, for as long as the object lives. Its certificate is pinned for its origin and ApiBaseUrl
// points at it, so the launcher's client code talks to it as it would in the program (the
// previous process values come back afterwards). Starting another on the same data folder after
// stop() is a restart.
// With publisherSandbox the publisher sandbox runs too, its two hosts pinned to the same
// certificate; tests point the publisher host settings at sandboxIdHost() and sandboxSsoHost().
//   RunningService service(data.path(), QString(), /*publisherSandbox=*/true);
//   service.addSandboxAccount("player01", "secret");
//   service.addServer("12", "Server 12");
class RunningService {
 public:
  explicit RunningService(const QString& dataFolder, const QString& resourceFolder = QString(),
                          bool publisherSandbox = false);
  // With options of the test's own, such as LoopbackOptions() with other limits.
  explicit RunningService(const ServiceOptions& options);
  ~RunningService();
  RunningService(const RunningService&) = delete;
  RunningService& operator=(const RunningService&) = delete;

  QString origin() const { return origin_; }
  QString url(const QString& path) const { return origin_ + path; }
  QString certificateSha256() const { return service_->certificateSha256(); }

  // "127.0.0.1:PORT" of the sandbox's hosts; empty without the sandbox.
  QString sandboxIdHost() const { return sandboxIdHost_; }
  QString sandboxSsoHost() const { return sandboxSsoHost_; }
  // The port of the sandbox's game socket on 127.0.0.1; 0 without the sandbox.
  int sandboxGameSocketPort() const { return sandboxGameSocketPort_; }
  // Adds or replaces a sandbox account (no sandbox needed: it is stored like the admin does).
  void addSandboxAccount(const QString& name, const QString& password);
  // Adds or replaces a game server.
  void addServer(const QString& id, const QString& name, bool maintenance = false);
  ServiceStore& store() { return service_->store(); }

  // Stops serving (the destructor does it too); the access log is complete afterwards.
  void stop();
  std::string accessLog() const { return accessLog_.str(); }

 private:
  std::ostringstream accessLog_;
  std::unique_ptr<VintraService> service_;
  QString origin_;
  QString sandboxIdHost_;
  QString sandboxSsoHost_;
  int sandboxGameSocketPort_ = 0;
  ProcessValues previousValues_;
  std::thread serving_;
};

// Options for a service on a free port of 127.0.0.1 with its data in dataFolder, its resources in
// resourceFolder (default: "resources" in the data folder).
ServiceOptions LoopbackOptions(const QString& dataFolder, const QString& resourceFolder = QString(),
                               bool publisherSandbox = false);

// An answer as the launcher's HTTP client got it.
struct Answer {
  int status = 0;
  QByteArray body;
};

// A GET or POST with the launcher's HTTP client (certificates checked, the pin applied).
Answer Get(const QString& url);
Answer Post(const QString& url, const QByteArray& body);

}  // namespace vintra::service::test
