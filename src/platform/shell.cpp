#include "platform/shell.h"

#include "app/log.h"

namespace vintra {
namespace {

// Without a desktop a request can only leave a trace in the log.
class LoggedShell final : public Shell {
 public:
  void openExternal(const QString& url) override {
    VtLog(QStringLiteral("No desktop to open: ") + url);
  }
  void runElevated(const QString& program) override {
    VtLog(QStringLiteral("No desktop to run: ") + program);
  }
};

std::unique_ptr<Shell>& installed() {
  static std::unique_ptr<Shell> current = std::make_unique<LoggedShell>();
  return current;
}

}  // namespace

Shell& shell() { return *installed(); }

std::unique_ptr<Shell> installShell(std::unique_ptr<Shell> replacement) {
  if (!replacement) replacement = std::make_unique<LoggedShell>();
  installed().swap(replacement);
  return replacement;
}

}  // namespace vintra
