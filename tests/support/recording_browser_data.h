#pragma once

#include <QStringList>
#include <memory>
#include <stdexcept>

#include "ports/browser_data.h"
#include "support/scoped_fake.h"

namespace vintra {

// Browser data for tests: records the name of every call in order ("clearHttpCache",
// "clearCookies"); when told to fail, each call still records itself and then raises.
class RecordingBrowserData : public BrowserData {
 public:
  void clearHttpCache() override { record(QStringLiteral("clearHttpCache")); }
  void clearCookies() override { record(QStringLiteral("clearCookies")); }

  const QStringList& calls() const { return calls_; }
  void setFailing(bool failing) { failing_ = failing; }

 private:
  void record(const QString& call) {
    calls_.append(call);
    if (failing_) throw std::runtime_error("browser data refused");
  }

  QStringList calls_;
  bool failing_ = false;
};

// Installs a fresh RecordingBrowserData for the life of the guard, then puts the previous one back.
//   ScopedBrowserData browser;
//   CleanIECache();
//   EXPECT_EQ(browser->calls(), ...);
using ScopedBrowserData = ScopedFake<RecordingBrowserData, BrowserData, &installBrowserData>;

}  // namespace vintra
