#pragma once

#include <QByteArray>
#include <QString>

#include "base/cipher_pair.h"

namespace vintra {

// The game movie as the player gets it: the whole file in memory.

// Reads a movie kept enciphered (AES-CBC with PKCS#7 padding under the movie pair) and deciphers
// it in the buffer it was read into, so a large movie costs one buffer, not two. A file that is
// missing or cannot be read raises FileError; bytes that are not such cipher text, an empty file
// among them, raise CryptoError.
QByteArray ReadGameMovie(const QString& path, const CipherPair& movieKey);

// Reads a movie kept as it is, as development builds of the game ship it. A file that is missing
// or cannot be read raises FileError.
QByteArray ReadPlainMovie(const QString& path);

}  // namespace vintra
