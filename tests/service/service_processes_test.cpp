// Several service programs over one PostgreSQL database, as behind a reverse proxy: whichever of
// them a request reaches, it finds what the others wrote.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "codec/service_envelope.h"
#include "net/tls_trust.h"
#include "remote/remote_resource_manager.h"
#include "service/line_test_client.h"
#include "service/sandbox/sandbox_accounts.h"
#include "service/sandbox_client.h"
#include "service/service_client.h"
#include "service/service_program.h"
#include "service/storage/postgres_store.h"
#include "support/fake_os_services.h"
#include "support/postgres_test_server.h"

namespace vintra::service::test {
namespace {

using vintra::test::PostgresTestServer;
using vintra::test::SharedPostgresServer;
using vintra::test::TestDatabase;

constexpr char kPlayer[] = "player01";
constexpr char kPassword[] = "right-pass";

QString HttpsOrigin(const QString& host) { return QStringLiteral("https://") + host; }

// Two service programs on two ports of 127.0.0.1 over one new database, sharing one data folder
// (so one certificate, as a reverse proxy's backends do), pinned for as long as they run.
class ServiceProcessesTest : public testing::Test {
 protected:
  // A skip here keeps the test body from running, so the tests may use database_ without a check
  // of their own.
  void SetUp() override {
    if (SharedPostgresServer() == nullptr) GTEST_SKIP() << PostgresTestServer::kMissingPrograms;
    database_ = std::make_unique<TestDatabase>(*SharedPostgresServer());
  }
  // Runs after a skipped test too, where pinned_ is empty. Pins are made by static calls and
  // outlive the fixture, so the ones made by a test are taken back here.
  void TearDown() override {
    for (const QString& origin : pinned_) TlsTrust::unpin(origin);
  }

  // Starts the two programs with the arguments, and pins their certificate for each origin.
  void start(const QStringList& moreArguments = {}) {
    const QStringList arguments =
        QStringList{"--database", QString::fromStdString(database_->connectionString())} +
        moreArguments;
    // The constructor returns only when the program is listening or has failed to, so the first
    // one is up before the second starts on the same data folder.
    first_ = std::make_unique<ServiceProgram>(data_.path(), arguments);
    second_ = std::make_unique<ServiceProgram>(data_.path(), arguments);
    ASSERT_FALSE(first_->origin().isEmpty());
    ASSERT_FALSE(second_->origin().isEmpty());
    ASSERT_NE(first_->origin(), second_->origin());
    // pin() relies on this equality: it uses the first program's fingerprint whichever program the
    // origin belongs to.
    ASSERT_EQ(first_->printedFingerprint(), second_->printedFingerprint()) << "one certificate";
    pin(first_->origin());
    pin(second_->origin());
  }
  // Needs first_ to be running or to have printed its fingerprint, so it is called after start()
  // has created the programs. The origin is remembered for TearDown.
  void pin(const QString& origin) {
    TlsTrust::pin(origin, first_->printedFingerprint());
    pinned_.append(origin);
  }
  // The store as a third process sees it.
  PostgresStore store() const { return PostgresStore(database_->connectionString(), 1); }

  ScopedOsServices os_;
  QTemporaryDir data_;
  // Members are destroyed in reverse order, so both programs are killed before the database and
  // the data folder they use go away.
  std::unique_ptr<TestDatabase> database_;
  std::unique_ptr<ServiceProgram> first_;
  std::unique_ptr<ServiceProgram> second_;
  QStringList pinned_;
};

// Gives the status instead of checking it, so that a test can expect a refusal (409) as well as a
// success (200).
int Change(const QString& origin, AccountChange change, const QString& name, const QString& key) {
  const EnvelopeOperation& operation = change == AccountChange::Add
                                           ? envelope_operations::kAddAccount
                                           : envelope_operations::kRemoveAccount;
  return PostEnvelopeTo(origin, operation, AccountEnvelope(change, name, key)).status;
}

TEST_F(ServiceProcessesTest, ServeOneDeviceInTurnEachSeeingTheOthersWrites) {
  start();
  const QString first = first_->origin();
  const QString second = second_->origin();
  // The start-up request carries this process's device id, which is the same whichever origin it
  // goes to. The key must therefore be the same from both programs.
  const QString key = KeyOfThisDevice(first);
  ASSERT_EQ(key.size(), 32);
  EXPECT_EQ(KeyOfThisDevice(second), key) << "the device's key, issued by the other process";

  EXPECT_EQ(Change(first, AccountChange::Add, QStringLiteral("an"), key), 200);
  EXPECT_EQ(Texts(AccountList(second, key)), QStringList({"an"}));
  EXPECT_EQ(Change(second, AccountChange::Add, QStringLiteral("bao"), key), 200);
  EXPECT_EQ(Texts(AccountList(first, key)), QStringList({"an", "bao"}));

  EXPECT_EQ(
      PostEnvelopeTo(first, kSaveBoss, SaveBossEnvelope(key, "b1", "Boss", {"1", "2"})).status,
      200);
  const Json configs = BossList(second, key);
  ASSERT_EQ(configs.size(), 1u) << configs.dump();
  EXPECT_EQ(configs[0]["name"], "Boss");

  // The removals go through the process that wrote neither the account nor the boss configuration,
  // and the reads below through the one that did. A list remembered by the first process would
  // still show them.
  EXPECT_EQ(Change(second, AccountChange::Remove, QStringLiteral("an"), key), 200);
  EXPECT_EQ(PostEnvelopeTo(second, kRemoveBoss, RemoveBossEnvelope(key, "b1")).status, 200);
  EXPECT_EQ(Texts(AccountList(first, key)), QStringList({"bao"}));
  EXPECT_EQ(BossList(first, key), Json::array());
}

TEST_F(ServiceProcessesTest, TheAccountLimitHoldsForAddsThroughBothProcesses) {
  start();
  // Written straight to the database while both programs are running, so the limit holds only if
  // they take notice of a value changed after their start.
  store().setValue(ValueTable::Dashboard, QStringLiteral("accountLimit"), QStringLiteral("2"));
  const QString key = KeyOfThisDevice(first_->origin());
  EXPECT_EQ(Change(first_->origin(), AccountChange::Add, QStringLiteral("an"), key), 200);
  EXPECT_EQ(Change(second_->origin(), AccountChange::Add, QStringLiteral("bao"), key), 200);
  // The first process added one account and the second another, which makes two. A process
  // counting only its own adds would see one and let chi in.
  EXPECT_EQ(Change(first_->origin(), AccountChange::Add, QStringLiteral("chi"), key), 409);
  EXPECT_EQ(Change(second_->origin(), AccountChange::Add, QStringLiteral("chi"), key), 409);
  EXPECT_EQ(store().accounts(key), QStringList({"an", "bao"}));
}

// The sandbox's logins, captcha texts and game keys are in the store too: a player logs in at
// one process's sandbox, gets a game key from the other's and plays with it on the first's game
// socket; captcha texts and wrong passwords count across both.
TEST_F(ServiceProcessesTest, ASandboxLoginAndItsGameKeyWorkOnEitherProcess) {
  {
    // The player and the server are stored before the programs start, and the block closes this
    // store again once they are written.
    PostgresStore setup = store();
    SandboxAccounts(setup).put(kPlayer, kPassword);
    setup.putServer({QStringLiteral("7"), QStringLiteral("Seven"), false});
  }
  start({"--publisher-sandbox"});
  struct Sandbox {
    PublisherConfig config;
    int gamePort;
  };
  std::vector<Sandbox> sandboxes;
  // Each pattern starts and ends with a line break, so it matches a whole line and never a port
  // number that is only half written. The group leaves out the label: host and port for the two
  // hosts, the port alone for the game socket.
  for (ServiceProgram* program : {first_.get(), second_.get()}) {
    const QString idHost =
        program->waitFor(QStringLiteral("\npublisher sandbox id host: (127\\.0\\.0\\.1:\\d+)\n"));
    const QString ssoHost =
        program->waitFor(QStringLiteral("\npublisher sandbox sso host: (127\\.0\\.0\\.1:\\d+)\n"));
    const QString gamePort = program->waitFor(
        QStringLiteral("\npublisher sandbox game socket: 127\\.0\\.0\\.1:(\\d+)\n"));
    ASSERT_FALSE(gamePort.isEmpty());
    // The sandbox hosts listen on ports of their own and so are origins of their own, each needing
    // a pin besides that of the service.
    pin(HttpsOrigin(idHost));
    pin(HttpsOrigin(ssoHost));
    sandboxes.push_back({SandboxPublisherConfig(idHost, ssoHost), gamePort.toInt()});
  }

  const QStringList cookies = LogInToSandbox(sandboxes[0].config, kPlayer, kPassword).cookies;
  // The cookies come from the first process's login, but the key is asked for at the second, which
  // has to find that session in the database.
  const Json answer = RequestGameKey(sandboxes[1].config, QStringLiteral("7"), cookies);
  ASSERT_EQ(answer["ret"], 1) << answer.dump();
  // Built once and sent to both sockets, so the second one sees exactly the key that the first has
  // used up.
  const std::string login = "LOGIN 7 player01 " + GameKeyOf(answer).toStdString() + "\n";
  LineTestClient firstSocket(sandboxes[0].gamePort);
  firstSocket.send(login);
  EXPECT_EQ(firstSocket.readLine(), "WELCOME Chào player01, chào mừng đến Seven");
  LineTestClient secondSocket(sandboxes[1].gamePort);
  secondSocket.send(login);
  EXPECT_EQ(secondSocket.readLine(), "REFUSED Khóa game đã được dùng");

  // The attempts alternate: numbers 0, 1 and 2 go to sandboxes 0, 1 and 0. Neither process sees
  // all of them, so a count kept in memory would stay too low.
  for (int attempt = 0; attempt < SandboxAccounts::kWrongPasswordsBeforeCaptcha; ++attempt) {
    LogInToSandbox(sandboxes[attempt % 2].config, kPlayer, QStringLiteral("wrong"));
  }
  // The password is the right one here, so the refusal comes from the earlier attempts and not
  // from this one.
  EXPECT_TRUE(LogInToSandbox(sandboxes[0].config, kPlayer, kPassword).lastUrl.contains("err=2005"))
      << "the third wrong password, counted across both";
  TVintraIdHTTP client;
  // The captcha is fetched by a new client that names only the player, so the text is tied to the
  // user name and not to a login's cookies.
  const QString shown = DrawnText(
      client.Get(HttpsOrigin(sandboxes[1].config.idHost) + QStringLiteral("/captcha?u=player01")));
  EXPECT_TRUE(
      LogInToSandbox(sandboxes[0].config, kPlayer, kPassword, shown).lastUrl.contains("mess=succ"))
      << "the text one process drew opens the login at the other";
}

}  // namespace
}  // namespace vintra::service::test
