#pragma once

#include <QString>
#include <optional>

#include "base/cipher_pair.h"

namespace vintra {

// The files Vintra writes for itself keep their whole content in the first line: one Base64 text
// enciphered under a fixed pair, ended by CR LF. Any later lines are ignored.

// The deciphered first line, or nothing when the file does not exist or its first line is empty.
// A file that cannot be read raises FileError; a line that does not decipher raises CryptoError.
std::optional<QString> ReadEncipheredFile(const QString& path, const CipherPair& pair);

// Enciphers the text and replaces the file with it through ReplaceOwnerOnlyFile: atomically,
// owner-only, creating the folder when needed. A folder or file that cannot be written raises
// FileError.
void WriteEncipheredFile(const QString& path, const QString& text, const CipherPair& pair);

}  // namespace vintra
