#pragma once

#include <QByteArray>
#include <QString>

namespace vintra {

// Reads the text two digits at a time (either case); an odd last digit is ignored and a pair that
// is not two hexadecimal digits raises CryptoError.
QByteArray HexToBytes(const QString& text);

// Two upper-case hexadecimal digits per byte, high nibble first, no separators.
QString BytesToHex(const QByteArray& bytes);

}  // namespace vintra
