#pragma once

#include <QStringList>
#include <memory>
#include <stdexcept>

#include "ports/browser_data.h"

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
class ScopedBrowserData {
 public:
  ScopedBrowserData() {
    auto fake = std::make_unique<RecordingBrowserData>();
    fake_ = fake.get();
    previous_ = installBrowserData(std::move(fake));
  }
  ~ScopedBrowserData() { installBrowserData(std::move(previous_)); }
  ScopedBrowserData(const ScopedBrowserData&) = delete;
  ScopedBrowserData& operator=(const ScopedBrowserData&) = delete;

  RecordingBrowserData& fake() { return *fake_; }
  RecordingBrowserData* operator->() { return fake_; }

 private:
  RecordingBrowserData* fake_;  // owned by the process-wide slot while installed
  std::unique_ptr<BrowserData> previous_;
};

}  // namespace vintra
