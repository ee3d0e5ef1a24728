#pragma once

#include <QString>

#include "base/settings.h"
#include "service/resource_catalog.h"
#include "service/storage/service_store.h"

namespace vintra::service {

// What the request handlers share. The origin is set once the listening port is known, before
// the first request.
struct ServiceContext {
  ServiceStore& store;
  const ResourceCatalog& resources;
  const Settings& settings;
  QString origin;  // "https://host:port", as clients reach this service
};

}  // namespace vintra::service
