#include "ports/browser_data.h"

#include "base/log.h"
#include "ports/replaceable_port.h"

namespace vintra {
namespace {

// Stands in while no window has attached a browser profile (start-up, command-line tools).
class DetachedBrowserData final : public BrowserData {
 public:
  void clearHttpCache() override {
    VtLog(QStringLiteral("No browser profile is attached: the HTTP cache is not cleared"));
  }
  void clearCookies() override {
    VtLog(QStringLiteral("No browser profile is attached: the cookies are not cleared"));
  }
};

ReplaceablePort<BrowserData, DetachedBrowserData>& port() {
  static ReplaceablePort<BrowserData, DetachedBrowserData> browser;
  return browser;
}

}  // namespace

BrowserData& browserData() { return port().get(); }

std::unique_ptr<BrowserData> installBrowserData(std::unique_ptr<BrowserData> browser) {
  return port().install(std::move(browser));
}

}  // namespace vintra
