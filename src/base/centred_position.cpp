/*
 * Halves the spare width and height; a window 100 wider gets x = -50.
 */
#include "base/centred_position.h"

namespace vintra {

QPoint CentredPosition(const QSize& monitor, const QSize& window) {
  return {(monitor.width() - window.width()) / 2, (monitor.height() - window.height()) / 2};
}

}  // namespace vintra
