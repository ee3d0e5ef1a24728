#include "ports/device_id.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <QUuid>
#include <array>

#include "base/error.h"

namespace vintra {

namespace {

// Vintra's application id: a fixed random value, not a secret. Changing it changes every device id.
constexpr std::array<unsigned char, 16> kApplicationId = {
    0x87, 0x4e, 0x14, 0xf7, 0xbc, 0x93, 0xe5, 0xca, 0xd2, 0x7c, 0xdf, 0x56, 0xdb, 0x65, 0x4d, 0xd2};

// HMAC-SHA256 of the message under the key, its first 16 bytes made a version-4 UUID.
QString GuidFromHmac(const QByteArray& key, const QByteArray& message) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (HMAC(EVP_sha256(), key.constData(), static_cast<int>(key.size()),
           reinterpret_cast<const unsigned char*>(message.constData()),
           static_cast<std::size_t>(message.size()), digest, &length) == nullptr) {
    throw CryptoError(QStringLiteral("The device id could not be derived: HMAC-SHA256 failed"));
  }
  QByteArray id(reinterpret_cast<const char*>(digest), 16);
  id[6] = static_cast<char>((id[6] & 0x0F) | 0x40);  // version 4
  id[8] = static_cast<char>((id[8] & 0x3F) | 0x80);  // the RFC 4122 variant
  return QUuid::fromRfc4122(id).toString(QUuid::WithoutBraces).toUpper();
}

QByteArray ApplicationId() {
  return QByteArray(reinterpret_cast<const char*>(kApplicationId.data()),
                    static_cast<qsizetype>(kApplicationId.size()));
}

}  // namespace

QString DeviceIdFromMachineAndUser(const QByteArray& machineId, const QByteArray& userSecret) {
  return GuidFromHmac(userSecret, machineId + ApplicationId());
}

QString DeviceIdFromMachineId(const QByteArray& machineId) {
  return GuidFromHmac(machineId, ApplicationId());
}

}  // namespace vintra
