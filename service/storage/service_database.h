#pragma once

#include <QString>
#include <memory>

#include "service/storage/service_store.h"

namespace vintra::service {

// The store kept in the data folder ("service.sqlite3"), opened and migrated.
std::unique_ptr<ServiceStore> OpenServiceDatabase(const QString& dataFolder);

}  // namespace vintra::service
