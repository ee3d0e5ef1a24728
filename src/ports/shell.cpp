#include "ports/shell.h"

#include "base/log.h"
#include "ports/replaceable_port.h"

namespace vintra {
namespace {

// Without a desktop a request can only leave a trace in the log.
class LoggedShell final : public Shell {
 public:
  void openExternal(const QString& url) override {
    VtLog(QStringLiteral("No desktop to open: ") + url);
  }
  bool runElevated(const QString& program) override {
    VtLog(QStringLiteral("No desktop to run: ") + program);
    return false;
  }
};

ReplaceablePort<Shell, LoggedShell>& port() {
  static ReplaceablePort<Shell, LoggedShell> current;
  return current;
}

}  // namespace

Shell& shell() { return port().get(); }

std::unique_ptr<Shell> installShell(std::unique_ptr<Shell> replacement) {
  return port().install(std::move(replacement));
}

}  // namespace vintra
