/*
 * Turns passwords into hash strings that describe themselves, and checks passwords against them.
 * The check reads the scheme, the iterations and the salt back from the string and runs the same
 * Derive as HashPassword. Since the count comes from the string, a change of kIterations leaves
 * stored hashes usable.
 */
#include "service/sandbox/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QStringList>

#include "base/error.h"

namespace vintra::service {

namespace {

constexpr char kScheme[] = "pbkdf2-sha256";
constexpr int kIterations = 50000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Scheme, iterations, salt and hash; the check refuses a string that splits into more or fewer.
constexpr int kFieldCount = 4;

QByteArray Derive(const QString& password, const QByteArray& salt, int iterations) {
  const QByteArray secret = password.toUtf8();
  QByteArray derived(kHashBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(secret.constData(), static_cast<int>(secret.size()),
                        reinterpret_cast<const unsigned char*>(salt.constData()),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(), kHashBytes,
                        reinterpret_cast<unsigned char*>(derived.data())) != 1) {
    throw CryptoError(QStringLiteral("The password hash cannot be computed"));
  }
  return derived;
}

}  // namespace

// With these constants the result has 117 characters: 13 for the scheme, 5 for the count, 32 and
// 64 hex digits, and three "$".
QString HashPassword(const QString& password) {
  QByteArray salt(kSaltBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1) {
    throw CryptoError(QStringLiteral("No random bytes for a password salt"));
  }
  return QStringLiteral("%1$%2$%3$%4")
      .arg(QLatin1String(kScheme))
      .arg(kIterations)
      .arg(QString::fromLatin1(salt.toHex()),
           QString::fromLatin1(Derive(password, salt, kIterations).toHex()));
}

bool PasswordMatches(const QString& password, const QString& hash) {
  const QStringList fields = hash.split(QLatin1Char('$'));
  if (fields.size() != kFieldCount || fields[0] != QLatin1String(kScheme)) return false;
  bool isNumber = false;
  const int iterations = fields[1].toInt(&isNumber);
  const QByteArray salt = QByteArray::fromHex(fields[2].toLatin1());
  const QByteArray expected = QByteArray::fromHex(fields[3].toLatin1());
  // fromHex skips characters that are not hex digits, so damaged text shows up as a wrong length.
  // The length test also keeps the comparison below, which reads kHashBytes bytes, inside
  // expected.
  if (!isNumber || iterations <= 0 || salt.isEmpty() || expected.size() != kHashBytes) {
    return false;
  }
  const QByteArray given = Derive(password, salt, iterations);
  return CRYPTO_memcmp(given.constData(), expected.constData(), kHashBytes) == 0;
}

}  // namespace vintra::service
