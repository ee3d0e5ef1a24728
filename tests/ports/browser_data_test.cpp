/*
 * Checks that the process-wide BrowserData can be exchanged and put back, and that clearing
 * without a browser profile does nothing but write a log line.
 */
#include "ports/browser_data.h"

#include <gtest/gtest.h>

#include "support/fake_os_services.h"
#include "support/logged_entries.h"
#include "support/recording_browser_data.h"

namespace vintra {
namespace {

TEST(BrowserDataTest, ScopedFakeIsInstalledAndThePreviousOneComesBack) {
  BrowserData* before = &browserData();
  {
    ScopedBrowserData browser;
    EXPECT_EQ(&browserData(), &browser.fake());
  }
  EXPECT_EQ(&browserData(), before);
}

TEST(BrowserDataTest, WithoutAnAttachedProfileEachCallOnlyLogsThatNothingWasCleared) {
  ScopedOsServices os;
  // Installing null takes the current one out and hands it over; it is installed again below, so
  // later tests find it.
  auto previous = installBrowserData(nullptr);

  browserData().clearHttpCache();
  browserData().clearCookies();

  installBrowserData(std::move(previous));
  EXPECT_EQ(JoinedLines(LoggedEntries()),
            "No browser profile is attached: the HTTP cache is not cleared\n"
            "No browser profile is attached: the cookies are not cleared");
}

}  // namespace
}  // namespace vintra
