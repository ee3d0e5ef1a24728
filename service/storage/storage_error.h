#pragma once

#include <QString>

#include "base/error.h"

namespace vintra::service {

// A failure of the storage itself: a database that cannot be opened, read, written or migrated.
class StorageError : public Error {
 public:
  explicit StorageError(const QString& message) : Error("StorageError", message) {}
};

}  // namespace vintra::service
