#pragma once

#include <QPoint>
#include <QSize>

namespace vintra {

// Where a window of `window` size goes to sit in the middle of a monitor of `monitor` size, as an
// offset from the monitor's top-left corner; halves are rounded toward zero.
QPoint CentredPosition(const QSize& monitor, const QSize& window);

}  // namespace vintra
