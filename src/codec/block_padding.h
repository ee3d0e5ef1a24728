#pragma once

#include <QByteArray>

#include "codec/aes.h"

namespace vintra {

inline constexpr qsizetype kAesBlockSize = 16;

// Appends the pad bytes of `mode` so that the length becomes a whole number of blocks. Zero and
// random padding add nothing to data that already fills whole blocks; the other modes then add a
// whole block.
void AppendPadding(QByteArray& data, TPaddingMode mode);

// The length of `data` once the padding of `mode` is taken off. Only the last byte (or, for ISO
// 7816, the last 0x80) decides; the other pad bytes are not checked, so damaged data shortens by
// whatever its last byte says. Raises CryptoError when that is more than the data holds.
qsizetype UnpaddedLength(const QByteArray& data, TPaddingMode mode);

}  // namespace vintra
