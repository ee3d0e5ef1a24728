/*
 * Tries x positions in turn, then clamps y.
 */
#include "base/beside_position.h"

#include <algorithm>

namespace vintra {

QPoint PositionBeside(const QRect& anchor, const QSize& frame, const QRect& available) {
  int x = anchor.right() + 1;
  if (x + frame.width() - 1 > available.right()) x = anchor.left() - frame.width();
  if (x < available.left()) x = available.right() + 1 - frame.width();
  x = std::max(x, available.left());
  // For a frame taller than the area this keeps lowest from falling above the top, since
  // std::clamp needs ordered bounds.
  const int lowest = std::max(available.top(), available.bottom() + 1 - frame.height());
  const int y = std::clamp(anchor.top(), available.top(), lowest);
  return {x, y};
}

}  // namespace vintra
