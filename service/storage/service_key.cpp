/*
 * Turns 16 bytes from OpenSSL's random generator into hexadecimal text, two digits a byte.
 */
#include "service/storage/service_key.h"

#include <openssl/rand.h>

#include <QByteArray>

#include "service/storage/storage_error.h"

namespace vintra::service {

namespace {

constexpr int kKeyBytes = 16;

}  // namespace

QString NewServiceKey() {
  QByteArray bytes(kKeyBytes, '\0');
  // Without this check a failed draw could pass off the zero-filled buffer as a key.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), kKeyBytes) != 1) {
    throw StorageError(QStringLiteral("No random bytes for a new service key"));
  }
  return QString::fromLatin1(bytes.toHex());
}

}  // namespace vintra::service
