#pragma once

#include <QByteArray>

namespace vintra {

// One fixed key and initialisation vector: each kind of protected text has its own pair.
struct CipherPair {
  QByteArray key;
  QByteArray vector;
};

}  // namespace vintra
