/*
 * Checks the tool configuration: its defaults, how JSON text overrides them, which errors bad text
 * raises, and how accounts are cached and read again. The tests run on fake system services, which
 * supply the device id that a new configuration starts with and a temporary data folder.
 */
#include "storage/tool_config.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "support/fake_os_services.h"

namespace vintra {
namespace {

class ToolConfigTest : public testing::Test {
 protected:
  // Built anew for each test, so neither a device id nor a saved account carries over to the next
  // one.
  ScopedOsServices os_;
};

TEST_F(ToolConfigTest, StartsWithThisMachinesDeviceIdVersionOneAndNoAccounts) {
  os_->setDeviceId(QStringLiteral("11111111-2222-3333-4444-555555555555"));
  const TToolConfig config;
  EXPECT_EQ(config.DeviceID(), QStringLiteral("11111111-2222-3333-4444-555555555555"));
  EXPECT_EQ(config.Version(), QStringLiteral("1"));
  EXPECT_TRUE(config.Accounts().empty());
  // The exact text is compared, so the order of the members counts as well.
  EXPECT_EQ(config.ToJson().dump(),
            R"({"deviceID":"11111111-2222-3333-4444-555555555555","version":"1","accounts":{}})");
}

// A null deviceId in a case means that the text gives none and the machine's own id must remain.
// Accounts listed in the text are not loaded into the cache, and an unknown member such as "extra"
// is ignored.
TEST_F(ToolConfigTest, MembersPresentOverwriteTheDefaults) {
  struct Case {
    const char* text;
    const char* deviceId;
    const char* version;
  };
  const Case cases[] = {
      {R"({"deviceID":"other","version":"7","accounts":{}})", "other", "7"},
      {R"({"version":"2"})", nullptr, "2"},
      {R"({"accounts":{"616263":{"username":"abc"}},"extra":[1]})", nullptr, "1"},
      {"{}", nullptr, "1"},
  };
  for (const Case& c : cases) {
    const auto config = TToolConfig::FromJsonText(QString::fromUtf8(c.text));
    EXPECT_EQ(config->DeviceID(), c.deviceId ? QString::fromLatin1(c.deviceId) : os_->deviceId())
        << c.text;
    EXPECT_EQ(config->Version(), QLatin1String(c.version)) << c.text;
    EXPECT_TRUE(config->Accounts().empty()) << c.text;
  }
}

TEST_F(ToolConfigTest, AMemberOfAnotherKindOrTextThatIsNotAnObjectFails) {
  for (const char* text : {R"({"deviceID":1})", R"({"version":null})", R"({"accounts":[]})"}) {
    EXPECT_THROW(TToolConfig::FromJsonText(QString::fromLatin1(text)), JsonLookupError) << text;
  }
  // "[]" is valid JSON, yet it fails as a parse error because the top level must be an object.
  for (const char* text : {"", "[]", "x"}) {
    EXPECT_THROW(TToolConfig::FromJsonText(QString::fromLatin1(text)), JsonParseError) << text;
  }
}

TEST_F(ToolConfigTest, GetAccountCachesOneEntryForNamesDifferingInCase) {
  TToolConfig config;
  const auto lower = config.GetAccount(QStringLiteral("abc"));
  const auto upper = config.GetAccount(QStringLiteral("ABC"));
  EXPECT_EQ(lower, upper);
  EXPECT_EQ(lower->Username(), QStringLiteral("abc"));
  const TToolConfig::AccountCache cache = config.Accounts();
  ASSERT_EQ(cache.size(), 1u);
  // The key is the lower-case name's bytes in hex: a, b, c give 61, 62, 63.
  EXPECT_EQ(cache.begin()->first, QStringLiteral("616263"));
}

TEST_F(ToolConfigTest, AnAccountStaysValidAfterLeavingTheCacheAndTheNextGetReadsTheFile) {
  TToolConfig config;
  const auto kept = config.GetAccount(QStringLiteral("abc"));
  kept->SetBossGoodsIndex(4);
  kept->Save();
  kept->SetBossGoodsIndex(5);  // not saved
  config.ClearAccounts();

  // The file holds 4 and the kept object 5, so reading 4 here shows that the value came from the
  // file.
  const auto reread = config.GetAccount(QStringLiteral("abc"));
  EXPECT_NE(reread, kept);
  EXPECT_EQ(reread->BossGoodsIndex(), 4);
  EXPECT_EQ(kept->BossGoodsIndex(), 5);
}

}  // namespace
}  // namespace vintra
