#pragma once

#include "ports/shell.h"

namespace vintra {

// The shell on a Linux desktop: addresses through QDesktopServices (the user's default browser),
// the updater through "pkexec", which asks the user to authenticate as administrator.
class DesktopShell final : public Shell {
 public:
  void openExternal(const QString& url) override;
  bool runElevated(const QString& program) override;
};

}  // namespace vintra
