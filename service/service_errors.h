#pragma once

#include <QString>

#include "base/error.h"

namespace vintra::service {

// A command line that the service or its admin command cannot take; the program then ends with
// the usage status.
class UsageError : public Error {
 public:
  explicit UsageError(const QString& message) : Error("UsageError", message) {}
};

// An address or port that the service or its sandbox cannot listen on, or a TLS set-up it
// cannot make.
class ListenError : public Error {
 public:
  explicit ListenError(const QString& message) : Error("ListenError", message) {}
};

}  // namespace vintra::service
