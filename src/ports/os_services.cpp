/*
 * Keeps the process's services in one function-local static that lookups and swaps share, so the
 * Linux implementation is built on first use, whatever the initialisation order.
 */
#include "ports/os_services.h"

#include "ports/linux_os_services.h"
#include "ports/replaceable_port.h"

namespace vintra {
namespace {

ReplaceablePort<OsServices, LinuxOsServices>& port() {
  static ReplaceablePort<OsServices, LinuxOsServices> services;
  return services;
}

}  // namespace

OsServices& osServices() { return port().get(); }

std::unique_ptr<OsServices> installOsServices(std::unique_ptr<OsServices> services) {
  return port().install(std::move(services));
}

}  // namespace vintra
