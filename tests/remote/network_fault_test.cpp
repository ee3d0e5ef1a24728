// Every network call site of the launcher under the faults a player meets: the service or the
// publisher refuses the connection, drops it mid-answer, holds its answer past the read time-out,
// answers 503, or answers bytes that mean nothing. Each call comes back (no error escapes, no wait
// beyond the time-out), tells the player or the page what the failure calls for, and leaves what
// was there before as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include "base/process_settings.h"
#include "codec/md5.h"
#include "login/publisher_test_hosts.h"
#include "login/zing_api_result.h"
#include "login/zing_manager.h"
#include "net/read_timeout.h"
#include "remote/damage_boss_config_item.h"
#include "remote/game_resource_update.h"
#include "remote/remote_resource_manager.h"
#include "support/fake_message_boxes.h"
#include "support/fake_os_services.h"
#include "support/https_test_server.h"
#include "support/logged_entries.h"
#include "support/network_fault.h"

namespace vintra {
namespace {

class NetworkFaultTest : public testing::TestWithParam<NetworkFault> {
 protected:
  void SetUp() override {
    if (fault() == NetworkFault::StalledPastTimeout && !ReadTimeoutIsShort()) {
      GTEST_SKIP() << "the read time-out is too long to wait out; CTest runs this with a short one";
    }
    ServiceSession session;
    session.key = "key";
    remote_.SetSession(session);
    remote_.SetBossConfigConsumers(recordingConsumers());
    ProcessValues values = previous_;
    values.ApiBaseUrl = fault() == NetworkFault::Refused ? ClosedLoopbackOrigin() : server_.origin();
    SetProcessValues(values);
    elapsed_.start();
  }
  void TearDown() override { SetProcessValues(previous_); }

  NetworkFault fault() const { return GetParam(); }

  // Answers the method and path with the fault (a refused connection never reaches the server).
  void fail(const std::string& method, const std::string& path) {
    server_.on(method, path, answers_.handler());
  }

  // A call came back without waiting on: a stalled answer never comes, so only the read time-out
  // (and, for a download, libcurl's rounding of it up to a whole second) ends the wait.
  void expectCameBackInTime() const {
    EXPECT_LT(elapsed_.elapsed(), (ConfiguredReadTimeout() + std::chrono::seconds(4)).count());
  }

  void keepLocalBoss(const QString& id) {
    remote_.WithBossConfigs([&](BossConfigMap& configs) {
      auto item = std::make_shared<TDamageBossConfigItem>(TDamageBossConfigItem::Create());
      item->SetId(id);
      configs[id] = item;
    });
  }
  QStringList bossIds() {
    QStringList ids;
    remote_.WithBossConfigs([&](BossConfigMap& configs) {
      for (const auto& [id, item] : configs) ids.append(id);
    });
    return ids;
  }

  BossConfigConsumers recordingConsumers() {
    BossConfigConsumers consumers;
    consumers.refreshGame = [calls = calls_] { calls->append("game"); };
    consumers.reloadEditorList = [calls = calls_] { calls->append("list"); };
    consumers.runInEditor = [calls = calls_](const QString& script) { calls->append(script); };
    return consumers;
  }

  ScopedOsServices os_;
  HttpsTestServer server_;
  ScopedTlsPin pin_{server_};
  FaultyAnswers answers_{GetParam()};  // after the server: goes first, ending stalled answers
  ProcessValues previous_ = CurrentProcessValues();
  TRemoteResourceManager remote_;
  std::shared_ptr<QStringList> calls_ = std::make_shared<QStringList>();
  QElapsedTimer elapsed_;
};

TEST_P(NetworkFaultTest, BossListLoadTellsThePageAndKeepsTheConfigurations) {
  keepLocalBoss("kept");
  fail("GET", "/api/autoboss/key");

  EXPECT_NO_THROW(remote_.LoadBossConfig());

  expectCameBackInTime();
  EXPECT_EQ(bossIds(), QStringList{"kept"});
  EXPECT_EQ(*calls_, QStringList{"loadFailed();"});
}

// The save's and the removal's answers are not read: a 200 of any content is the service's
// acceptance, so only the other faults are failures.
TEST_P(NetworkFaultTest, BossSaveAndRemovalTellThePageAndKeepTheConfiguration) {
  const bool accepted = fault() == NetworkFault::Garbage;
  keepLocalBoss("A");
  fail("POST", "/api/autoboss/save");
  fail("POST", "/api/autoboss/remove");

  EXPECT_NO_THROW(remote_.SaveBossConfig("A"));
  EXPECT_EQ(*calls_, accepted ? (QStringList{"game", "saveSuccess();"})
                              : (QStringList{"game", "game", "saveFailed();"}));
  calls_->clear();
  EXPECT_NO_THROW(remote_.RemoveBossConfig("A"));
  EXPECT_EQ(*calls_, accepted ? QStringList{"game"}
                              : (QStringList{"game", "game", "removeFailed();"}));

  EXPECT_EQ(bossIds(), QStringList{"A"});
}

// The account list's copy on the service is a convenience: its failures are not the player's
// concern, and the saved account itself is on disk already.
TEST_P(NetworkFaultTest, AccountSyncComesBackQuietly) {
  fail("POST", "/api/zusername/add");
  fail("POST", "/api/zusername/remove");

  EXPECT_NO_THROW(remote_.AddAccount("player"));
  EXPECT_NO_THROW(remote_.RemoveAccount("player"));
  expectCameBackInTime();
}

TEST_P(NetworkFaultTest, ResourceUpdateKeepsTheInstalledFileWhole) {
  const QByteArray installed = "the movie installed before";
  const QByteArray listed = "the movie the service lists";
  const QString target = os_->dataFolder() + QStringLiteral("/game.swf");
  {
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(installed);
  }
  fail("GET", "/game.swf");
  const QString url = (fault() == NetworkFault::Refused ? ClosedLoopbackOrigin() : server_.origin()) +
                      QStringLiteral("/game.swf");
  const Json list = Json::array({Json{{"name", "game.swf"},
                                      {"hash", Md5Bytes(listed).toStdString()},
                                      {"url", url.toStdString()}}});

  EXPECT_NO_THROW(UpdateResourceFiles(list, os_->dataFolder(), [](const ResourceProgress&) {}));

  expectCameBackInTime();
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), installed);
  QStringList leftovers;
  QDirIterator files(os_->dataFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    if (path.contains(QLatin1String(".download"))) leftovers.append(path);
  }
  EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(u' ').toStdString();
}

// The game key comes from the publisher, whose failures all read as a failed connection: the
// player is told so (the message of ConnectionFail), and the key asked for before stays.
TEST_P(NetworkFaultTest, GameKeyIsAFailedConnectionTheMessageOfWhichThePlayerSees) {
  ScopedMessageBoxes boxes;
  PublisherTestHosts hosts;
  PublisherConfig config = hosts.config;
  if (fault() == NetworkFault::Refused) {
    config.idHost = QStringLiteral("127.0.0.1:%1").arg(ClosedLoopbackPort());
  }
  const ScopedPublisherConfig scoped(config);
  const FaultyAnswers answers(fault());  // after the hosts: goes first, ending stalled answers
  hosts.id.on("GET", "/play-game", answers.handler());

  GameKeyOutcome outcome;
  EXPECT_NO_THROW(outcome = TZingManager::GetGameKey("12", {"zsid=s1"}));

  expectCameBackInTime();
  EXPECT_EQ(outcome.result, TZingAPIResult::ConnectionFail);
  EXPECT_FALSE(TZingManager::ParseResult(outcome.result));
  EXPECT_EQ(boxes->texts(), QStringList{ZingResultMessage(TZingAPIResult::ConnectionFail)});
}

INSTANTIATE_TEST_SUITE_P(Faults, NetworkFaultTest, testing::ValuesIn(kEveryNetworkFault),
                         [](const testing::TestParamInfo<NetworkFault>& faultCase) {
                           return NetworkFaultName(faultCase.param);
                         });

}  // namespace
}  // namespace vintra
