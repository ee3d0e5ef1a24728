// The script object bossApp against the real service: choosing, loading, saving and removing
// configurations, and the scripts it hands to the editor's page.
#include "boss/world_boss_config_extension.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <mutex>

#include "base/error.h"
#include "remote/damage_boss_config_item.h"
#include "remote/remote_resource_manager.h"
#include "service/running_service.h"
#include "storage/resource_manager.h"
#include "support/fake_os_services.h"
#include "support/logged_entries.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

using service::test::RunningService;

const QString kDefaultName = QStringLiteral("C\u1EA5u h\u00ECnh m\u1EDBi");

// Sets up a running service with its own data folder, the remote manager that talks to it, and
// bossApp_ on top. The three consumers just note their call in calls_, so a test can compare the
// exact order of refreshes and page scripts, next to what the service has stored and what the
// local list holds.
class WorldBossConfigExtensionTest : public testing::Test {
 protected:
  WorldBossConfigExtensionTest() {
    ServiceSession session;
    // The members are built before this body runs, so key_ is already the service's key for this
    // device, and stored() reads the same configurations that remote_ changes.
    session.key = key_;
    remote_.SetSession(session);
    BossConfigConsumers consumers;
    consumers.refreshGame = [this] { record("game"); };
    consumers.reloadEditorList = [this] { record("list"); };
    consumers.runInEditor = [this](const QString& script) { record("script " + script); };
    remote_.SetBossConfigConsumers(consumers);
  }

  void record(const QString& call) {
    const std::lock_guard guard(lock_);
    calls_.append(call);
  }
  QStringList calls() const {
    const std::lock_guard guard(lock_);
    return calls_;
  }
  void clearCalls() {
    const std::lock_guard guard(lock_);
    calls_.clear();
  }
  std::vector<service::BossConfig> stored() { return service_.store().bossConfigs(key_); }
  Json local() const { return remote_.BossConfigList(); }

  // The order of these members matters. service_ needs the folder of data_, key_ needs the store
  // and the device id from os_, and bossApp_ is given both managers. Destruction runs backwards,
  // so bossApp_ goes before the managers, and calls_ and lock_ outlive remote_, whose consumers
  // use them.
  ScopedOsServices os_;
  QTemporaryDir data_;
  RunningService service_{data_.path()};
  QString key_ = service_.store().keyForDevice(os_->deviceId());
  // loadConfigList works on the pool while the test polls calls(), so calls_ is guarded. It is
  // mutable so that the const reader can lock it.
  mutable std::mutex lock_;
  QStringList calls_;
  TRemoteResourceManager remote_;
  TResourceManager resources_;
  TWorldBossConfigExtension bossApp_{remote_, resources_};
};

TEST_F(WorldBossConfigExtensionTest, SavingWithoutAnIdTwiceCreatesTwoConfigurations) {
  bossApp_.saveConfig(R"({"name":"one","buffs":["1"]})");
  bossApp_.saveConfig(R"({"name":"two","buffs":["2",3]})");

  const Json list = local();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_NE(list[0]["id"], list[1]["id"]);
  const std::vector<service::BossConfig> saved = stored();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].name, "one");
  EXPECT_EQ(saved[1].name, "two");
  // The bare number 3 in the page's JSON reaches the service as the text "3".
  EXPECT_EQ(saved[1].buffs, (QStringList{"2", "3"}));
  EXPECT_EQ(calls(),
            (QStringList{"game", "script saveSuccess();", "game", "script saveSuccess();"}));
}

TEST_F(WorldBossConfigExtensionTest, AnUnknownIdIsNotUsedForTheNewConfiguration) {
  bossApp_.saveConfig(R"({"id":"from-page","name":"x","buffs":["1"]})");
  ASSERT_EQ(local().size(), 1u);
  EXPECT_NE(local()[0]["id"], "from-page");
  EXPECT_EQ(local()[0]["id"].get<std::string>().size(), 36u);
}

TEST_F(WorldBossConfigExtensionTest, AnExistingIdWithAnEmptyNameIsRenamedAndGetsExactlyTheBuffs) {
  service_.store().saveBossConfig(key_, {"A", "old name", {"1", "2", "3"}});
  // The plan was put straight into the store, so remote_ knows it only after loading. clearCalls
  // then drops whatever the loading recorded.
  remote_.LoadBossConfig();
  clearCalls();

  bossApp_.saveConfig(R"({"id":"A","name":"","buffs":["7","8"]})");

  // The buffs 7 and 8 take the place of 1, 2 and 3 instead of joining them, and the empty name
  // gives way to the default one.
  EXPECT_EQ(
      local().dump(),
      Json::parse(R"([{"id":"A","name":"C\u1ea5u h\u00ecnh m\u1edbi","buffs":["7","8"]}])").dump());
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_EQ(stored()[0], (service::BossConfig{"A", kDefaultName, {"7", "8"}}));
  EXPECT_EQ(calls(), (QStringList{"game", "script saveSuccess();"}));
}

TEST_F(WorldBossConfigExtensionTest,
       EmptyBuffsRenameInMemoryOnlyAndTheNextLoadBringsTheOldNameBack) {
  service_.store().saveBossConfig(key_, {"A", "old name", {"1"}});
  remote_.LoadBossConfig();
  clearCalls();

  bossApp_.saveConfig(R"({"id":"A","name":"new name","buffs":[]})");
  EXPECT_EQ(local()[0]["name"], "new name");
  EXPECT_TRUE(calls().isEmpty()) << "nothing sent, nothing refreshed";
  EXPECT_EQ(stored()[0].name, "old name");

  // Loading replaces the local list with the service's, which did not receive the new name.
  remote_.LoadBossConfig();
  EXPECT_EQ(local()[0]["name"], "old name");
}

TEST_F(WorldBossConfigExtensionTest, TextThatIsNotJsonLeavesANewUnsavedConfiguration) {
  bossApp_.saveConfig("not json");
  ASSERT_EQ(local().size(), 1u);
  EXPECT_EQ(local()[0]["name"], kDefaultName.toStdString());
  // The new configuration comes with 25 buffs although the text named none. It stands in the local
  // list alone, so the store stays empty.
  EXPECT_EQ(local()[0]["buffs"].size(), 25u);
  EXPECT_TRUE(stored().empty());
}

TEST_F(WorldBossConfigExtensionTest, JsonOfAnotherKindRaisesTheConversionError) {
  // Both texts parse, but an array and a string have no named fields to look up. The error reaches
  // the caller and, unlike with text that does not parse, no configuration is added.
  EXPECT_THROW(bossApp_.saveConfig("[1]"), JsonLookupError);
  EXPECT_THROW(bossApp_.saveConfig("\"text\""), JsonLookupError);
  EXPECT_TRUE(local().empty());
}

TEST_F(WorldBossConfigExtensionTest,
       LoadConfigSendsTheEditedConfigurationInAsciiAndNothingForANewOne) {
  service_.store().saveBossConfig(key_, {"A", QStringLiteral("Boss \u0111\u00EAm"), {"124"}});
  remote_.LoadBossConfig();
  clearCalls();

  bossApp_.editConfig("A");
  // editConfig notes the chosen id under EditBossBuff, and loadConfig later finds the
  // configuration by it; createConfig notes an empty id instead.
  EXPECT_EQ(resources_.GetConfig("EditBossBuff", Json()), "A");
  bossApp_.loadConfig();
  EXPECT_EQ(
      calls(),
      QStringList{R"(script loadConfig({"id":"A","name":"Boss \u0111\u00EAm","buffs":["124"]});)"});

  clearCalls();
  bossApp_.createConfig();
  EXPECT_EQ(resources_.GetConfig("EditBossBuff", Json()), "");
  bossApp_.loadConfig();
  // An id that is not in the list ends like a new configuration: loadConfig finds nothing to send
  // and the page hears nothing.
  bossApp_.editConfig("unknown");
  bossApp_.loadConfig();
  EXPECT_TRUE(calls().isEmpty());
}

TEST_F(WorldBossConfigExtensionTest, ARemovedConfigurationIsStillOfferedUntilTheListIsLoadedAgain) {
  service_.store().saveBossConfig(key_, {"A", "a", {"1"}});
  remote_.LoadBossConfig();
  clearCalls();

  bossApp_.removeConfig("A");
  EXPECT_TRUE(stored().empty());
  EXPECT_TRUE(LoggedEntries().contains("send remove to server for item A"));
  // The removal reached the service but left the local list as it was, so A can still be found and
  // sent to the page.
  bossApp_.editConfig("A");
  bossApp_.loadConfig();
  EXPECT_EQ(calls(),
            (QStringList{"game", R"(script loadConfig({"id":"A","name":"a","buffs":["1"]});)"}));
}

// With the service away, a save is undone here too: the game is refreshed again with the plan the
// service still holds, and the page hears of it. A new plan goes; an edited one gets its old
// contents back.
TEST_F(WorldBossConfigExtensionTest, ASaveTheServiceDidNotTakeIsUndoneAndTheGameRefreshedAgain) {
  service_.store().saveBossConfig(key_, {"A", "kept", {"1"}});
  remote_.LoadBossConfig();
  const Json before = local();
  // Stopped only after loading, so that the local list holds plan A as the state to return to.
  service_.stop();
  const char* const edits[] = {
      R"({"id":"A","name":"Unsaved","buffs":["9","9"]})",
      R"({"name":"Unsaved new","buffs":["9"]})",
  };
  for (const char* edit : edits) {
    clearCalls();
    bossApp_.saveConfig(edit);
    EXPECT_EQ(local(), before) << edit;
    // The first refresh follows the local change and the second its undoing; the page is told
    // last.
    EXPECT_EQ(calls(), (QStringList{"game", "game", "script saveFailed();"})) << edit;
  }
}

TEST_F(WorldBossConfigExtensionTest, ARemovalTheServiceDidNotTakeIsToldToThePage) {
  service_.store().saveBossConfig(key_, {"A", "a", {"1"}});
  remote_.LoadBossConfig();
  clearCalls();
  service_.stop();

  bossApp_.removeConfig("A");

  EXPECT_EQ(local().size(), 1u);
  EXPECT_EQ(calls(), (QStringList{"game", "game", "script removeFailed();"}));
}

TEST_F(WorldBossConfigExtensionTest, LoadConfigListLoadsOnThePoolAndRebuildsOnTheUiThread) {
  service_.store().saveBossConfig(key_, {"A", "a", {"1"}});

  bossApp_.loadConfigList();

  // The rebuild is queued for the UI thread, which is the one running this test, so it can happen
  // only while events are processed here.
  ASSERT_TRUE(ProcessEventsUntil([&] { return calls().size() == 2; }));
  EXPECT_EQ(calls(), (QStringList{"game", "list"}));
  EXPECT_EQ(local().size(), 1u);
}

}  // namespace
}  // namespace vintra
