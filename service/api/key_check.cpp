/*
 * Turns a failed key lookup into an exception, so handlers need no branch.
 */
#include "service/api/key_check.h"

#include "service/api/bad_request.h"

namespace vintra::service {

void RequireIssuedKey(ServiceStore& store, const QString& key) {
  if (!store.keyExists(key)) throw BadRequest(QStringLiteral("Unknown key"));
}

}  // namespace vintra::service
