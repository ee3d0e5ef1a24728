#pragma once

#include <QSize>

namespace vintra {

// The launcher's client area: the browser fills exactly this.
inline constexpr QSize kLauncherClientSize{1000, 600};

// The size a requested client size becomes: anything wider than 1000 or taller than 600 is
// replaced by exactly 950 x 560; every other size stays as asked.
QSize AllowedLauncherSize(const QSize& requested);

}  // namespace vintra
