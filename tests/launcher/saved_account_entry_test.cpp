/*
 * Checks where entering the game with a saved account leads. With stored cookies, the name and the
 * cookies become the current login and the server selector is loaded; without them the login page
 * opens and the current login stays empty. The tests read the recorded page calls and the globals
 * ZingUsername and ZingCookies.
 */
#include "launcher/saved_account_entry.h"

#include <gtest/gtest.h>

#include "login/login_values.h"
#include "storage/account_config.h"
#include "storage/resource_manager.h"
#include "storage/tool_config.h"
#include "support/fake_os_services.h"
#include "support/recording_launcher_pages.h"

namespace vintra {
namespace {

class SavedAccountEntryTest : public testing::Test {
 protected:
  // The globals outlive the fixture object, so a login left behind would break the test that
  // expects both to be empty.
  void TearDown() override {
    ZingUsername.clear();
    ZingCookies.clear();
  }
  std::shared_ptr<TAccountConfig> account(const QString& name) {
    return TResourceManager::Instance().ToolConfig()->GetAccount(name);
  }

  ScopedOsServices os_;
  RecordingLauncherPages pages_;
};

TEST_F(SavedAccountEntryTest, AccountWithCookiesGoesToTheServerSelectorAsTheCurrentLogin) {
  account("Entry.WithCookies")->SetCookies({"a=1", "b=2"});

  EnterGameWithSavedAccount(pages_, "Entry.WithCookies");

  EXPECT_EQ(pages_.calls(), QStringList{"LoadServerSelector()"});
  EXPECT_EQ(ZingUsername, "Entry.WithCookies");  // as given, not lower-cased
  EXPECT_EQ(ZingCookies, QStringList({"a=1", "b=2"}));
  account("Entry.WithCookies")->SetCookies({});
  EXPECT_EQ(ZingCookies, QStringList({"a=1", "b=2"})) << "a copy, not the account's own list";
}

TEST_F(SavedAccountEntryTest, AccountWithoutCookiesGoesToTheLoginPage) {
  // Nothing was stored under this name, and that is what selects the login page.
  EnterGameWithSavedAccount(pages_, "Entry.NoCookies");

  EXPECT_EQ(pages_.calls(), QStringList{"LoadGunnyLoginForm(0, Entry.NoCookies, true)"});
  EXPECT_TRUE(ZingUsername.isEmpty());
  EXPECT_TRUE(ZingCookies.isEmpty());
}

}  // namespace
}  // namespace vintra
