/*
 * Sends texts full of SQL syntax, parameter marks, NULs and wide Unicode through every stored
 * field and expects them back unchanged. One test goes through the service's API, the other writes
 * operator values straight to the store and then starts a service on the same file. Both end by
 * listing the tables of the closed service's database, so a text that ran as SQL and dropped one
 * would show even if the answers looked right.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "remote/remote_resource_manager.h"
#include "remote/startup_exchange.h"
#include "service/running_service.h"
#include "service/service_client.h"
#include "service/storage/schema.h"
#include "service/storage/sqlite_database.h"
#include "service/storage/sqlite_store.h"
#include "support/fake_os_services.h"

namespace vintra::service::test {
namespace {

// Texts that would break a statement built by pasting values into SQL, or a store that loses
// what follows U+0000.
struct HostileText {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  QString text;
};

// The NUL entry passes its length of 4, because without it the text would end at the first NUL and
// come out as "a". Its last character is a NUL too, to catch a store that trims the end.
const HostileText kHostileTexts[] = {
    {"DropTable", QStringLiteral("'; DROP TABLE accounts; --")},
    {"ClosingParenthesis", QStringLiteral("Robert'); DROP TABLE devices; --")},
    {"DoubleQuotes", QStringLiteral("\" OR \"1\"=\"1")},
    {"Nul", QString::fromUtf16(u"a\0b\0", 4)},
    {"ParameterMarks", QStringLiteral("?1 ?2 :name @p $v %s %n \\")},
    {"Unicode", QStringLiteral("ng\u01B0\u1EDDi ch\u01A1i \U0001F600")},
};

// Every table of the schema, by name.
constexpr char kTables[] =
    "accounts,boss_configs,dashboard,devices,sandbox_accounts,sandbox_game_keys,sandbox_sessions,"
    "servers,settings,urls";

// Leaves out SQLite's own tables and sorts by name, so the result matches kTables only while that
// list is alphabetical and complete; a new table must be added there.
std::string Tables(const QString& dataFolder) {
  SqliteDatabase database(dataFolder + QStringLiteral("/service.sqlite3"));
  SqliteStatement query(database,
                        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                        "'sqlite_%' ORDER BY name");
  QStringList names;
  while (query.step()) names.append(query.text(0));
  return names.join(',').toStdString();
}

class HostileTextTest : public testing::TestWithParam<HostileText> {
 protected:
  QString hostile() const { return GetParam().text; }

  ScopedOsServices os_;
  QTemporaryDir data_;
};

TEST_P(HostileTextTest, EveryFieldOfTheApiStoresAndReturnsItVerbatim) {
  // Set before the first request, so the key is asked for under the hostile device id and user
  // name.
  os_->setDeviceId(hostile());
  os_->setUserName(hostile());
  {
    RunningService service(data_.path());
    const QString key = KeyOfThisDevice(service);
    // The key keeps its 32 characters whatever the device id holds.
    ASSERT_EQ(key.size(), 32);
    EXPECT_EQ(KeyOfThisDevice(service), key) << "the same device, found again";

    // A session id is this process's own; the service takes whatever the envelope carries.
    ServiceEnvelope hostileSession = SetupEnvelope();
    // The checksum part and the member must change together; when only one does, the envelope is
    // refused with 400.
    hostileSession.checksumParts[2] = hostile();
    hostileSession.members["sessionId"] = hostile().toStdString();
    EXPECT_EQ(PostEnvelopeTo(service, envelope_operations::kSetup, hostileSession).status, 200);

    EXPECT_EQ(PostEnvelopeTo(service, envelope_operations::kAddAccount,
                             AccountEnvelope(AccountChange::Add, hostile(), key))
                  .status,
              200);
    // A harmless neighbour, there to show that removing the hostile account later takes that one
    // alone.
    EXPECT_EQ(PostEnvelopeTo(service, envelope_operations::kAddAccount,
                             AccountEnvelope(AccountChange::Add, QStringLiteral("plain"), key))
                  .status,
              200);
    EXPECT_EQ(Texts(AccountList(service, key)), QStringList({hostile(), "plain"}));

    EXPECT_EQ(PostEnvelopeTo(service, kSaveBoss,
                             SaveBossEnvelope(key, hostile(), hostile(), {hostile(), hostile()}))
                  .status,
              200);
    const Json bosses = BossList(service, key);
    // Stops the test unless there is exactly one entry, as the lines below read the first.
    ASSERT_EQ(bosses.size(), 1u) << bosses.dump();
    // Goes through std::string, which carries its length, so text after a NUL takes part in the
    // comparison.
    EXPECT_EQ(QString::fromStdString(bosses[0]["id"].get<std::string>()), hostile());
    EXPECT_EQ(QString::fromStdString(bosses[0]["name"].get<std::string>()), hostile());
    EXPECT_EQ(Texts(bosses[0]["buffs"]), QStringList({hostile(), hostile()}));

    // As a key, it names nothing.
    EXPECT_EQ(AccountList(service, hostile()), Json::array());
    EXPECT_EQ(BossList(service, hostile()), Json::array());

    // If the name were pasted into the statement, a text such as " OR "1"="1 could widen the
    // condition and take "plain" with it.
    EXPECT_EQ(PostEnvelopeTo(service, envelope_operations::kRemoveAccount,
                             AccountEnvelope(AccountChange::Remove, hostile(), key))
                  .status,
              200);
    EXPECT_EQ(Texts(AccountList(service, key)), QStringList({"plain"}));
  }
  // Read after the block above has ended the service, so its work on the file is done. Two of the
  // texts try to drop accounts and devices, which must both still be listed.
  EXPECT_EQ(Tables(data_.path()), kTables);
}

TEST_P(HostileTextTest, OperatorValuesAreStoredAndAnsweredVerbatim) {
  {
    // Lives in a block of its own, so the store is closed before the service opens the same file.
    SqliteStore store(data_.path() + QStringLiteral("/service.sqlite3"));
    store.setValue(ValueTable::Settings, hostile(), hostile());
    store.setValue(ValueTable::Dashboard, QStringLiteral("notice"), hostile());
    store.putServer({hostile(), hostile(), false});
    store.putSandboxAccount({hostile(), hostile(), 2, hostile()});
    // Compares whole records, so a change in one field is enough to fail.
    EXPECT_EQ(store.servers(), std::vector<GameServer>({{hostile(), hostile(), false}}));
    EXPECT_EQ(store.sandboxAccounts(),
              std::vector<SandboxAccount>({{hostile(), hostile(), 2, hostile()}}));
  }
  {
    RunningService service(data_.path());
    const Json answer = RequestSetup(service);
    const std::string name = hostile().toStdString();
    // Checked before the lookup below, because indexing a const Json by an absent name is
    // undefined.
    ASSERT_TRUE(answer["settings"].contains(name)) << answer["settings"].dump();
    EXPECT_EQ(answer["settings"][name]["valueString"], name);
    EXPECT_EQ(answer["session"]["dashboard"]["notice"], name);
    // The hostile server is in the store by now, so this shows that the server list can still be
    // answered with it; its content is not compared.
    EXPECT_EQ(Get(service.url(QStringLiteral("/api/game-server?t=1"))).status, 200);
  }
  EXPECT_EQ(Tables(data_.path()), kTables);
}

INSTANTIATE_TEST_SUITE_P(Texts, HostileTextTest, testing::ValuesIn(kHostileTexts),
                         [](const testing::TestParamInfo<HostileText>& param) {
                           // Names the test by the plain label, since the hostile text itself
                           // would not be a valid test name.
                           return param.param.name;
                         });

}  // namespace
}  // namespace vintra::service::test
