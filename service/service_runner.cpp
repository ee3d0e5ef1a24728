/*
 * Runs the service on the calling thread from binding to shutdown, and reports each stage on the
 * given stream.
 */
#include "service/service_runner.h"

#include <csignal>

#include "service/shutdown_signals.h"
#include "service/vintra_service.h"

namespace vintra::service {

int RunService(const ServiceOptions& options, std::ostream& out) {
  // A reader of the output that goes away must not end the service.
  std::signal(SIGPIPE, SIG_IGN);
  VintraService service(options, out);
  // Declared after the service and so destroyed before it: the watcher thread is joined while the
  // service its callback refers to still exists.
  const ShutdownSignals signals([&service] { service.stop(); });
  service.bind();
  out << "certificate sha256 " << service.certificateSha256().toStdString() << std::endl;
  // The endl flushes, so a script reading through a pipe gets the line while the service runs.
  out << "listening " << service.origin().toStdString() << std::endl;
  if (const PublisherSandbox* sandbox = service.sandbox()) {
    out << "publisher sandbox id host: " << sandbox->idHost().toStdString() << '\n'
        << "publisher sandbox sso host: " << sandbox->ssoHost().toStdString() << '\n'
        << "publisher sandbox game socket: " << sandbox->gameSocketHost().toStdString()
        << std::endl;
  }
  service.run();
  out << "stopped" << std::endl;
  return 0;
}

}  // namespace vintra::service
