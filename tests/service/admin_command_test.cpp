/*
 * Runs the admin command line against a store and checks the result from the other side: in a
 * running service's answers, in the command's own listings, or in the store itself. Refused
 * command lines are checked by their message. The last test repeats over each kind of store to
 * show that the options select the right one.
 */
#include "service/admin/admin_command.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <sstream>

#include "base/error.h"
#include "service/admin_fixture.h"
#include "service/running_service.h"
#include "service/service_client.h"
#include "service/store_under_test.h"
#include "support/fake_os_services.h"

namespace vintra::service::test {
namespace {

using AdminCommandTest = AdminFixture;

// The service is started before the changes, so they must reach its next answer without a restart.
TEST_F(AdminCommandTest, ConfiguredValuesReachTheStartupAnswerOfARunningService) {
  RunningService service(data_.path());

  admin({"set-setting", "CLIENT_V3_VERSION", "v3.0.17"});
  admin({"set-setting", "EXTRA", "x"});
  admin({"set-url", "Zing_User_Agent", "Agent/2"});
  admin({"set-dashboard", "title", "Trang ch\u1EE7"});
  admin({"set-dashboard", "accountLimit", "5"});

  const Json answer = RequestSetup(service);
  EXPECT_EQ(answer["settings"]["CLIENT_V3_VERSION"]["valueString"], "v3.0.17");
  EXPECT_EQ(answer["settings"]["EXTRA"]["valueString"], "x");
  EXPECT_EQ(answer["urls"]["Zing_User_Agent"], "Agent/2");
  EXPECT_EQ(answer["session"]["dashboard"]["title"], "Trang ch\u1EE7");
  // Given as text on the command line, but answered as a number.
  EXPECT_EQ(answer["session"]["dashboard"]["accountLimit"], 5);

  const std::string shown = admin({"show"});
  EXPECT_NE(shown.find("setting\tCLIENT_V3_VERSION\tv3.0.17\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("dashboard\taccountLimit\t5\n"), std::string::npos) << shown;

  admin({"remove-setting", "CLIENT_V3_VERSION"});
  // Removing the setting brings back a default value; the member does not vanish from the answer.
  EXPECT_EQ(RequestSetup(service)["settings"]["CLIENT_V3_VERSION"]["valueString"], "v3.0.18");
}

TEST_F(AdminCommandTest, ServersAreListedAndOfferedOnTheSelectorPage) {
  admin({"add-server", "1", "M\u00E1y ch\u1EE7 1"});
  admin({"add-server", "2", "<b>Two</b>", "--maintenance"});
  admin({"add-server", "3", "Three"});
  admin({"remove-server", "3"});

  // Columns are separated by tabs, and the last one stays empty unless the server is under
  // maintenance. The name is listed as typed, markup included.
  EXPECT_EQ(admin({"list-servers"}), "1\tM\u00E1y ch\u1EE7 1\t\n2\t<b>Two</b>\tmaintenance\n");

  RunningService service(data_.path());
  const Answer page = Get(service.url(QStringLiteral("/api/game-server?t=45000")));
  EXPECT_EQ(page.status, 200);
  const QString html = QString::fromUtf8(page.body);
  EXPECT_TRUE(html.contains(QStringLiteral("data-server-id=\"1\">M\u00E1y ch\u1EE7 1<")));
  // On the page the same name must be escaped, or it would be read as HTML.
  EXPECT_TRUE(html.contains(QStringLiteral("data-server-id=\"2\">&lt;b&gt;Two&lt;/b&gt;")));
  EXPECT_FALSE(html.contains(QStringLiteral("Three")));
  EXPECT_TRUE(html.contains(QStringLiteral("function buildAction()")));
  // The id passed on is the one in the button's data-server-id attribute, so the two spellings
  // belong together.
  EXPECT_TRUE(html.contains(QStringLiteral("serverApp.join(button.dataset.serverId)")));
}

TEST_F(AdminCommandTest, SandboxAccountsAreListedByNameWithoutPasswords) {
  admin({"sandbox-account", "zeta", "secret-1"});
  admin({"sandbox-account", "alpha", "secret-2"});
  admin({"sandbox-account", "zeta", "secret-3"});
  admin({"sandbox-account-remove", "nobody"});

  // Sorted by name, not by time of adding, and setting "zeta" twice leaves one entry. Removing an
  // unknown name changes nothing.
  EXPECT_EQ(admin({"list-sandbox-accounts"}), "alpha\nzeta\n");
}

TEST_F(AdminCommandTest, WrongCommandLinesAreRefusedWithTheUsage) {
  // Among these are an empty line, unknown names, a limit that is no number, missing and surplus
  // arguments, database values that are not accepted, and an option without its value.
  for (const QStringList& arguments :
       {QStringList{"no-such-command"}, QStringList{}, QStringList{"set-url", "Other", "x"},
        QStringList{"set-dashboard", "accountLimit", "many"},
        QStringList{"set-dashboard", "colour", "red"}, QStringList{"set-setting", "ONLY_NAME"},
        QStringList{"add-server", "1", "One", "--other"}, QStringList{"list-servers", "extra"},
        QStringList{"--database", "vintra", "list-servers"},
        QStringList{"--database=postgresql://u:pw@db/vintra", "list-servers"},
        QStringList{"--data"}}) {
    const std::string message = refusal(arguments);
    EXPECT_NE(message.find("Usage: vintra-service admin"), std::string::npos)
        << arguments.join(' ').toStdString() << ": " << message;
  }
}

using AdminStoreTest = StoreTest;

// The admin command works on the store the service is told to use, its options in either order.
TEST_P(AdminStoreTest, ChangesTheStoreNamedByItsOptions) {
  const QString data = database_->dataFolder();
  const QString database = database_->databaseOption();
  QStringList spaced{"--data", data};
  QStringList joined{"--data=" + data};
  // An empty database option means that the data folder alone names the store.
  if (!database.isEmpty()) {
    spaced += QStringList{"--database", database};
    // Put in front here but appended above, so the two lists differ in order as well as in
    // spelling.
    joined.prepend("--database=" + database);
  }
  int server = 0;
  for (const QStringList& options : {spaced, joined}) {
    std::ostringstream out;
    // The counter gives each pass its own id: the spaced options add server 1, the joined ones
    // server 2.
    EXPECT_EQ(
        RunAdminCommand(options + QStringList{"add-server", QString::number(++server), "S"}, out),
        0);
  }
  // Read through the fixture's own store, so both forms must have changed that very store; false
  // means not under maintenance.
  EXPECT_EQ(store_->servers(), std::vector<GameServer>({{"1", "S", false}, {"2", "S", false}}));
}

INSTANTIATE_TEST_SUITE_P(Stores, AdminStoreTest, testing::ValuesIn(kStoreKinds), StoreKindName);

}  // namespace
}  // namespace vintra::service::test
