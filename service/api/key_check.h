#pragma once

#include "service/storage/service_store.h"

namespace vintra::service {

// Raises BadRequest unless the key was issued to a device.
void RequireIssuedKey(ServiceStore& store, const QString& key);

}  // namespace vintra::service
