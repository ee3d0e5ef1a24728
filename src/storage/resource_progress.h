#pragma once

#include <QtGlobal>

namespace vintra {

// Where an update stands: the element being handled (from 0) of how many, and the bytes of its
// download received so far and expected (-1 when the server does not say).
struct ResourceProgress {
  int index;
  int count;
  qint64 received;
  qint64 expected;
};

}  // namespace vintra
