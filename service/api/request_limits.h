#pragma once

#include <cstddef>

namespace vintra::service {

// What one device may send and keep. Anything over these is refused with a 4xx before it is
// stored: texts and nesting with 400, counts with 409. The launcher stays far below them: its
// texts are ids, keys, digests and names, its envelopes are flat, and a boss configuration has
// one short buff text per turn (25 by default).
inline constexpr int kLongestEnvelopeText = 256;  // characters, any text member of an envelope
inline constexpr int kDeepestEnvelopeJson = 4;    // levels of nesting below the envelope object
inline constexpr int kMostBuffs = 200;            // entries of one boss configuration
inline constexpr int kLongestBuff = 64;           // characters of one entry
inline constexpr int kMostBossConfigs = 100;      // boss configurations of one key

}  // namespace vintra::service
