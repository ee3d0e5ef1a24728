#pragma once

#include <QString>

namespace vintra::service {

// Passwords of sandbox accounts are kept only as salted PBKDF2-HMAC-SHA256 hashes, written
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>". Each hash has a salt of its own.
QString HashPassword(const QString& password);

// Whether the password gives the hash (compared in constant time). A malformed hash matches
// nothing.
bool PasswordMatches(const QString& password, const QString& hash);

}  // namespace vintra::service
