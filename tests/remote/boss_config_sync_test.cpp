// The boss configurations between the launcher and the real service: the list load, save and
// remove, the consumers they refresh, and the item's defaults.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "base/error.h"
#include "remote/damage_boss_config_item.h"
#include "remote/remote_resource_manager.h"
#include "service/running_service.h"
#include "service/service_client.h"
#include "support/fake_os_services.h"
#include "support/https_test_server.h"
#include "support/logged_entries.h"

namespace vintra {
namespace {

using service::test::RunningService;

// Has letters beyond ASCII, so the tests that use it also show that such text survives JSON and
// the store.
const QString kVietnameseName = QStringLiteral("Boss \u0111\u00EAm m\u1EA1nh");

TEST(DamageBossConfigItemTest, ANewItemHasAFreshGuidTheDefaultNameAnd25TurnsOf124) {
  const TDamageBossConfigItem item = TDamageBossConfigItem::Create();
  // Upper-case hex digits in groups of 8, 4, 4, 4 and 12, without braces.
  static const QRegularExpression guid(
      QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
  EXPECT_TRUE(guid.match(item.GetId()).hasMatch()) << item.GetId().toStdString();
  EXPECT_EQ(item.GetName(), QStringLiteral("C\u1EA5u h\u00ECnh m\u1EDBi"));
  EXPECT_EQ(item.GetBuffs(), QStringList(25, QStringLiteral("124")));
  EXPECT_NE(TDamageBossConfigItem::Create().GetId(), item.GetId());
}

TEST(DamageBossConfigItemTest, BuffsAreCopiedInAndOut) {
  TDamageBossConfigItem item;
  QStringList buffs{"1", "2"};
  item.SetBuffs(buffs);
  // Changes the test's own list after SetBuffs, and below the one GetBuffs returned; neither may
  // reach the item.
  buffs[0] = "changed";
  QStringList out = item.GetBuffs();
  out.append("3");
  EXPECT_EQ(item.GetBuffs(), (QStringList{"1", "2"}));
}

TEST(DamageBossConfigItemTest, TheWireShapeKeepsItsKeyOrderAndNumbersBecomeTheirText) {
  // The input has its keys in the reverse order, so the output order below comes from
  // BossConfigJson and not from what was read.
  const TDamageBossConfigItem item =
      BossConfigFromJson(ParseJson(R"({"buffs":[124,"3a",1.5],"name":"n","id":"X"})"));
  EXPECT_EQ(item.GetBuffs(), (QStringList{"124", "3a", "1.5"}));
  EXPECT_EQ(BossConfigJson(item).dump(), R"({"id":"X","name":"n","buffs":["124","3a","1.5"]})");
  // A missing list and a plain string in its place both throw, rather than passing for an item
  // without buffs.
  EXPECT_THROW(BossConfigFromJson(ParseJson(R"({"id":"X","name":"n"})")), JsonLookupError);
  EXPECT_THROW(BossConfigFromJson(ParseJson(R"({"id":"X","name":"n","buffs":"1"})")),
               JsonLookupError);
}

// The consumers' calls, in order: "game", "list" and "script <text>".
struct RecordingConsumers {
  // Shared with the callbacks, which hold their own copies of the pointer. The manager's copy of
  // the consumers therefore appends to the list the test reads.
  std::shared_ptr<QStringList> calls = std::make_shared<QStringList>();

  BossConfigConsumers consumers() const {
    BossConfigConsumers result;
    result.refreshGame = [calls = calls] { calls->append("game"); };
    result.reloadEditorList = [calls = calls] { calls->append("list"); };
    result.runInEditor = [calls = calls](const QString& script) {
      calls->append("script " + script);
    };
    return result;
  }
};

// Joins a manager to a running service with its own temporary folder. Tests prepare the service
// side through save and the launcher side through addLocal, run one operation, then compare the
// store, the map and the recorded calls.
class BossConfigSyncTest : public testing::Test {
 protected:
  BossConfigSyncTest() {
    ServiceSession session;
    session.key = key_;
    remote_.SetSession(session);
    remote_.SetBossConfigConsumers(recorded_.consumers());
  }

  // Writes straight to the store, with no request and no consumer call, so calls() holds only what
  // the manager caused.
  void save(const QString& id, const QString& name, const QStringList& buffs) {
    service_.store().saveBossConfig(key_, {id, name, buffs});
  }
  QStringList calls() const { return *recorded_.calls; }
  QStringList ids() {
    QStringList ids;
    remote_.WithBossConfigs([&](BossConfigMap& configs) {
      for (const auto& [id, item] : configs) ids.append(id);
    });
    return ids;
  }
  // Puts an item in the map as the editor does.
  void addLocal(const QString& id, const QString& name, const QStringList& buffs) {
    remote_.WithBossConfigs([&](BossConfigMap& configs) {
      auto item = std::make_shared<TDamageBossConfigItem>();
      item->SetId(id);
      item->SetName(name);
      item->SetBuffs(buffs);
      configs[id] = item;
    });
  }

  // Declaration order matters: the service needs the temporary folder, and the key needs both the
  // service's store and the device id of the fake OS. Destruction runs in reverse, so the manager
  // goes before the service and its folder.
  ScopedOsServices os_;
  QTemporaryDir data_;
  RunningService service_{data_.path()};
  QString key_ = service_.store().keyForDevice(os_->deviceId());
  RecordingConsumers recorded_;
  TRemoteResourceManager remote_;
};

TEST_F(BossConfigSyncTest, LoadReplacesTheConfigurationsWithTheServicesAndRefreshesGameThenEditor) {
  addLocal("old", "old", {"1"});
  // B is saved before A, yet A is expected first below, so the result does not follow the order of
  // saving.
  save("B", kVietnameseName, {"124", "35"});
  save("A", "first", {"7"});

  remote_.LoadBossConfig();

  EXPECT_EQ(ids(), (QStringList{"A", "B"}));
  EXPECT_EQ(remote_.BossConfigList().dump(),
            Json::parse(R"([{"id":"A","name":"first","buffs":["7"]},)"
                        R"({"id":"B","name":"Boss \u0111\u00eam m\u1ea1nh","buffs":["124","35"]}])")
                .dump());
  EXPECT_EQ(calls(), (QStringList{"game", "list"}));
}

// An empty list is a valid answer: it clears the map and takes the same refresh path as a full
// one, unlike a failed load, which keeps the map.
TEST_F(BossConfigSyncTest, AnEmptyListEmptiesTheConfigurationsAndStillRefreshes) {
  addLocal("old", "old", {"1"});
  remote_.LoadBossConfig();
  EXPECT_TRUE(ids().isEmpty());
  EXPECT_EQ(calls(), (QStringList{"game", "list"}));
}

TEST_F(BossConfigSyncTest, SaveSendsTheConfigurationAfterRefreshingTheGameThenTellsTheEditor) {
  addLocal("A", kVietnameseName, {"124", "9"});

  remote_.SaveBossConfig("A");

  const std::vector<service::BossConfig> stored = service_.store().bossConfigs(key_);
  ASSERT_EQ(stored.size(), 1u) << "the service verified the envelope";
  EXPECT_EQ(stored[0].id, "A");
  EXPECT_EQ(stored[0].name, kVietnameseName);
  EXPECT_EQ(stored[0].buffs, (QStringList{"124", "9"}));
  // The game is refreshed from the local item before the request is sent, and the editor is told
  // only once the service has answered.
  EXPECT_EQ(calls(), (QStringList{"game", "script saveSuccess();"}));
}

// The id is looked up before anything else happens, so there is no game refresh, no message to the
// editor and, as the access log shows, no request.
TEST_F(BossConfigSyncTest, SavingAnUnknownIdDoesNothingAtAll) {
  remote_.SaveBossConfig("missing");
  EXPECT_TRUE(service_.store().bossConfigs(key_).empty());
  EXPECT_TRUE(calls().isEmpty());
  EXPECT_EQ(service_.accessLog().find("/api/autoboss/save"), std::string::npos);
}

TEST_F(BossConfigSyncTest, ASaveTheServiceNeverGetsStillRefreshesTheGameAndTheEditorHearsOfIt) {
  addLocal("A", "a", {"1"});
  service_.stop();
  EXPECT_NO_THROW(remote_.SaveBossConfig("A"));
  // The first "game" is the refresh made before sending, as in a successful save; the second
  // belongs to the failure, just before the editor is told.
  EXPECT_EQ(calls(), (QStringList{"game", "game", "script saveFailed();"}));
}

TEST_F(BossConfigSyncTest, RemoveDeletesOnTheServiceButKeepsTheItemHereForTheGamesRefresh) {
  save("A", "a", {"1"});
  save("B", "b", {"2"});
  remote_.LoadBossConfig();
  // Drops the "game" and "list" that the load recorded, leaving only the calls of the removal.
  recorded_.calls->clear();

  remote_.RemoveBossConfig("A");

  ASSERT_EQ(service_.store().bossConfigs(key_).size(), 1u);
  EXPECT_EQ(service_.store().bossConfigs(key_)[0].id, "B");
  // A is gone from the service but still in the map; a later successful load would drop it, since
  // loading replaces the whole map.
  EXPECT_EQ(ids(), (QStringList{"A", "B"}));
  EXPECT_EQ(calls(), QStringList{"game"});
}

TEST_F(BossConfigSyncTest, AFailedLoadIsLoggedAndChangesNothing) {
  addLocal("kept", "kept", {"1"});
  service_.stop();
  const QRegularExpression err01("^Err01: \\w+: .+");
  // The log may already hold matching entries, so the test compares counts and expects exactly one
  // more.
  const qsizetype before = LoggedEntries().filter(err01).size();

  remote_.LoadBossConfig();

  EXPECT_EQ(ids(), QStringList{"kept"});
  // The map did not change, so neither the game nor the editor's list is refreshed; only the
  // script reports the failure.
  EXPECT_EQ(calls(), QStringList{"script loadFailed();"});
  EXPECT_EQ(LoggedEntries().filter(err01).size(), before + 1) << JoinedLines(LoggedEntries());
}

// Answers of the test's own, for what the real service never sends.
class BossListAnswerTest : public testing::Test {
 protected:
  BossListAnswerTest() {
    ServiceSession session;
    // A space and a slash, both of which need encoding to stay within one segment of the URL path.
    session.key = "key with/slash";
    remote_.SetSession(session);
    remote_.SetBossConfigConsumers(recorded_.consumers());
  }
  void answer(const std::string& body) {
    // The path is registered in its decoded form, while the recorded target shows what was sent.
    // The handler keeps its own copy of the body because it runs after this function has returned.
    server_.on("GET", "/api/autoboss/key with/slash",
               [body](const httplib::Request&, httplib::Response& response) {
                 response.set_content(body, "application/json");
               });
  }

  ScopedOsServices os_;
  HttpsTestServer server_;
  ScopedTlsPin pin_{server_};
  // Taken before SetUp changes the base URL. These values belong to the whole process, so TearDown
  // must put them back for later tests.
  ProcessValues previous_ = CurrentProcessValues();
  RecordingConsumers recorded_;
  TRemoteResourceManager remote_;

  void SetUp() override {
    ProcessValues values = previous_;
    values.ApiBaseUrl = server_.origin();
    SetProcessValues(values);
  }
  void TearDown() override { SetProcessValues(previous_); }
};

TEST_F(BossListAnswerTest, TheKeyIsPercentEncodedAndALaterDuplicateIdWins) {
  // Both entries have the id A, and the map holds one item per id, so the second replaces the
  // first. Its numbers 124 and 5 become text.
  answer(R"([{"id":"A","name":"first","buffs":["1"]},{"id":"A","name":"second","buffs":[124,5]}])");

  remote_.LoadBossConfig();

  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_EQ(server_.requests()[0].target, "/api/autoboss/key%20with%2Fslash");
  EXPECT_EQ(remote_.BossConfigList().dump(), R"([{"id":"A","name":"second","buffs":["124","5"]}])");
  EXPECT_EQ(*recorded_.calls, (QStringList{"game", "list"}));
}

// An answer that is not a list of configurations, such as a proxy's error page or the service's
// own error body, is a failed load: logged, the editor hears of it, the configurations stay.
TEST_F(BossListAnswerTest, AnUnreadableAnswerIsAFailedLoadThatKeepsTheConfigurations) {
  // In turn: an object, HTML, no text, a JSON string that merely contains brackets, a list whose
  // second item lacks a name, and buffs given as a string. The fifth starts with a valid item, so
  // it shows that a list is not applied in part.
  const char* const answers[] = {
      R"({"error":"Internal error"})",
      "<html><body>502 Bad Gateway</body></html>",
      "",
      R"("[]")",
      R"([{"id":"A","name":"a","buffs":[]},{"id":"B","buffs":[]}])",
      R"([{"id":"A","name":"a","buffs":"124"}])",
  };
  // The pattern covers several error types, since text that is not JSON and JSON of the wrong
  // shape may fail in different ways.
  const QRegularExpression err01("^Err01: Json\\w+Error: .+");
  for (const char* body : answers) {
    // Each round starts again from the single item "old", so a change made by one answer cannot
    // hide in the next. Create gives a random id, hence the SetId.
    remote_.WithBossConfigs([](BossConfigMap& configs) {
      configs.clear();
      configs["old"] = std::make_shared<TDamageBossConfigItem>(TDamageBossConfigItem::Create());
      configs["old"]->SetId("old");
    });
    recorded_.calls->clear();
    const qsizetype logged = LoggedEntries().filter(err01).size();
    answer(body);

    EXPECT_NO_THROW(remote_.LoadBossConfig()) << body;

    EXPECT_EQ(remote_.BossConfigList().size(), 1u) << body;
    EXPECT_TRUE(remote_.BossConfig("old").has_value()) << body;
    EXPECT_EQ(*recorded_.calls, QStringList{"script loadFailed();"}) << body;
    EXPECT_EQ(LoggedEntries().filter(err01).size(), logged + 1) << body;
  }
}

TEST_F(BossListAnswerTest, ASaveTheServiceRefusesIsNoSuccess) {
  remote_.WithBossConfigs([](BossConfigMap& configs) {
    configs["A"] = std::make_shared<TDamageBossConfigItem>();
    configs["A"]->SetId("A");
  });
  // Here the service does answer, so the failure must come from the status 400; the calls are the
  // same as when it cannot be reached.
  server_.on("POST", "/api/autoboss/save", [](const httplib::Request&, httplib::Response& response) {
    response.status = 400;
    response.set_content(R"({"error":"refused"})", "application/json");
  });
  remote_.SaveBossConfig("A");
  EXPECT_EQ(*recorded_.calls, (QStringList{"game", "game", "script saveFailed();"}));
}

}  // namespace
}  // namespace vintra
