/*
 * Fills 32-bit words from the system generator and copies them out as bytes: a count of 16 takes 4
 * words.
 */
#include "base/random_bytes.h"

#include <QRandomGenerator>
#include <vector>

namespace vintra {

QByteArray RandomBytes(int count) {
  // The division rounds down, so only a multiple of 4 gives enough words for the copy below.
  std::vector<quint32> words(static_cast<std::size_t>(count) / sizeof(quint32));
  QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
  return {reinterpret_cast<const char*>(words.data()), count};
}

}  // namespace vintra
