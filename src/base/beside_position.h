#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vintra {

// Where a window whose frame has `frame` size goes so that it sits beside `anchor` (another
// window's frame) and wholly inside `available` (the screen's free area): to the anchor's right
// where it fits, else to its left, else against the screen's right edge; level with the anchor's
// top, moved up or down as little as keeps it on the screen.
QPoint PositionBeside(const QRect& anchor, const QSize& frame, const QRect& available);

}  // namespace vintra
