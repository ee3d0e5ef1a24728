#include "platform/os_services.h"

#include <mutex>

#include "platform/system/linux_os_services.h"

namespace vintra {

namespace {

// The lock makes a swap safe against a concurrent lookup. It cannot protect a reference that a
// caller still holds, so services are swapped only while no other thread uses them (tests).
std::mutex& servicesLock() {
  static std::mutex lock;
  return lock;
}

std::unique_ptr<OsServices>& installedServices() {
  static std::unique_ptr<OsServices> services = std::make_unique<LinuxOsServices>();
  return services;
}

}  // namespace

OsServices& osServices() {
  const std::lock_guard guard(servicesLock());
  return *installedServices();
}

std::unique_ptr<OsServices> installOsServices(std::unique_ptr<OsServices> services) {
  if (services == nullptr) services = std::make_unique<LinuxOsServices>();
  const std::lock_guard guard(servicesLock());
  installedServices().swap(services);
  return services;
}

}  // namespace vintra
