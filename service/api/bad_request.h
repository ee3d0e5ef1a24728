#pragma once

#include "base/error.h"

namespace vintra::service {

// A request the service refuses with 400 before it changes anything: an envelope that does not
// decipher or parse, a missing or mistyped member, a wrong checksum, an unknown key.
class BadRequest : public Error {
 public:
  explicit BadRequest(const QString& message) : Error("BadRequest", message) {}
};

}  // namespace vintra::service
