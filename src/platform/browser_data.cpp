#include "platform/browser_data.h"

#include <mutex>

#include "app/log.h"

namespace vintra {

namespace {

// Stands in while no window has attached a browser profile (start-up, command-line tools).
class DetachedBrowserData : public BrowserData {
 public:
  void clearHttpCache() override {
    VtLog(QStringLiteral("No browser profile is attached: the HTTP cache is not cleared"));
  }
  void clearCookies() override {
    VtLog(QStringLiteral("No browser profile is attached: the cookies are not cleared"));
  }
};

// The lock makes a swap safe against a concurrent lookup. It cannot protect a reference that a
// caller still holds, so the browser data is swapped only while no other thread uses it.
std::mutex& browserDataLock() {
  static std::mutex lock;
  return lock;
}

std::unique_ptr<BrowserData>& installedBrowserData() {
  static std::unique_ptr<BrowserData> browser = std::make_unique<DetachedBrowserData>();
  return browser;
}

}  // namespace

BrowserData& browserData() {
  const std::lock_guard guard(browserDataLock());
  return *installedBrowserData();
}

std::unique_ptr<BrowserData> installBrowserData(std::unique_ptr<BrowserData> browser) {
  if (browser == nullptr) browser = std::make_unique<DetachedBrowserData>();
  const std::lock_guard guard(browserDataLock());
  installedBrowserData().swap(browser);
  return browser;
}

}  // namespace vintra
