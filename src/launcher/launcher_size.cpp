/*
 * Swaps sizes over either limit: 1001 x 300 becomes 950 x 560, 1000 x 600 stays.
 */
#include "launcher/launcher_size.h"

namespace vintra {

QSize AllowedLauncherSize(const QSize& requested) {
  if (requested.width() > 1000 || requested.height() > 600) return {950, 560};
  return requested;
}

}  // namespace vintra
