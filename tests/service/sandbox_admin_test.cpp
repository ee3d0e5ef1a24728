/*
 * Runs admin commands on the database of a running service and checks their effect through the
 * sandbox's login and game key exchanges. The service is not restarted in between, so a change
 * must show in the next request. admin(), refusal() and data_ come from AdminFixture. The last
 * test needs no service, since it only looks at refused command lines.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <sstream>

#include "base/error.h"
#include "service/admin/admin_command.h"
#include "service/admin_fixture.h"
#include "service/running_service.h"
#include "service/sandbox_client.h"
#include "service/storage/sqlite_database.h"
#include "support/fake_os_services.h"

namespace vintra::service::test {
namespace {

class SandboxAdminTest : public AdminFixture {
 protected:
  // Every text the database holds for sandbox accounts, joined.
  QString storedAccountTexts() {
    SqliteDatabase database(data_.filePath(QStringLiteral("service.sqlite3")));
    // Each row reads as name, blank, hash, so one startsWith() can check the stored name and the
    // hash format together.
    SqliteStatement query(database,
                          "SELECT username || ' ' || password_hash FROM sandbox_accounts");
    QStringList rows;
    while (query.step()) rows.append(query.text(0));
    return rows.join(u'\n');
  }
};

TEST_F(SandboxAdminTest, AccountsAreAddedReplacedAndRemovedByLowerCasedName) {
  RunningService service(data_.path(), QString(), /*publisherSandbox=*/true);
  // A login is judged by the address its redirects end on, so the two possible ends are built here
  // once.
  const QString succeeded = IdAddress(service, QStringLiteral("/login-game?mess=succ&sandbox=1"));
  const QString refused = IdAddress(service, QStringLiteral("/login-game?err=2001&sandbox=1"));
  service.addServer(QStringLiteral("1"), QStringLiteral("One"));

  admin({"sandbox-account", "Demo", "first-secret"});
  EXPECT_EQ(LogInToSandbox(service, QStringLiteral("demo"), QStringLiteral("first-secret")).lastUrl,
            succeeded);
  // Only one account exists at this point, so the start of the joined text is that account's row.
  const QString stored = storedAccountTexts();
  EXPECT_TRUE(stored.startsWith(QStringLiteral("demo pbkdf2-sha256$"))) << stored.toStdString();
  EXPECT_FALSE(stored.contains(QStringLiteral("first-secret")));

  // Another spelling of the same name replaces the password: the first one is refused from here
  // on.
  admin({"sandbox-account", "DEMO", "second-secret"});
  EXPECT_EQ(LogInToSandbox(service, QStringLiteral("demo"), QStringLiteral("first-secret")).lastUrl,
            refused);
  // These cookies are used again after the removal below. The same session gets ret 1 while the
  // account exists and -3 once it is gone.
  const QStringList cookies =
      LogInToSandbox(service, QStringLiteral("Demo"), QStringLiteral("second-secret")).cookies;
  EXPECT_EQ(RequestGameKey(service, QStringLiteral("1"), cookies)["ret"], 1);

  // Removed, the account logs in no more and its sessions end with it.
  admin({"sandbox-account-remove", "dEmO"});
  EXPECT_EQ(
      LogInToSandbox(service, QStringLiteral("demo"), QStringLiteral("second-secret")).lastUrl,
      refused);
  EXPECT_EQ(RequestGameKey(service, QStringLiteral("1"), cookies)["ret"], -3);
}

TEST_F(SandboxAdminTest, MaintenanceIsSwitchedPerServer) {
  RunningService service(data_.path(), QString(), /*publisherSandbox=*/true);
  service.addSandboxAccount(QStringLiteral("demo"), QStringLiteral("pw"));
  admin({"add-server", "1", "One"});
  admin({"add-server", "2", "Two"});
  // One login before the switching serves all the requests below, so a changed ret comes from the
  // server's state and not from a new session.
  const QStringList cookies =
      LogInToSandbox(service, QStringLiteral("demo"), QStringLiteral("pw")).cookies;

  // Server 1 answers 9 while server 2 still answers 1, which shows that the switch belongs to one
  // server. Switched off again, server 1 returns to 1.
  admin({"server-maintenance", "1", "on"});
  EXPECT_EQ(RequestGameKey(service, QStringLiteral("1"), cookies)["ret"], 9);
  EXPECT_EQ(RequestGameKey(service, QStringLiteral("2"), cookies)["ret"], 1);
  admin({"server-maintenance", "1", "off"});
  EXPECT_EQ(RequestGameKey(service, QStringLiteral("1"), cookies)["ret"], 1);
}

TEST_F(SandboxAdminTest, WrongSandboxCommandLinesAreRefused) {
  // Server 1 exists, so the lines naming it are refused for their last word, wrong or absent, and
  // not for an unknown id. Server 9 is the unknown one.
  admin({"add-server", "1", "One"});
  // Each line has one thing wrong: a word other than on or off, an unknown server, a missing
  // state, a missing password and a missing name.
  for (const QStringList& arguments :
       {QStringList{"server-maintenance", "1", "yes"}, QStringList{"server-maintenance", "9", "on"},
        QStringList{"server-maintenance", "1"}, QStringList{"sandbox-account", "only-name"},
        QStringList{"sandbox-account-remove"}}) {
    const std::string message = refusal(arguments);
    // The usage text must be part of the refusal; on failure the arguments tell which line it was.
    EXPECT_NE(message.find("Usage: vintra-service admin"), std::string::npos)
        << arguments.join(' ').toStdString() << ": " << message;
  }
}

}  // namespace
}  // namespace vintra::service::test
