#include "page_globals/launcher_script_table.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include "script/script_objects.h"
#include "support/recording_auto_play_windows.h"
#include "support/recording_launcher_pages.h"

namespace vintra {
namespace {

// Text that is not valid JSON gives an empty array, so a typing mistake in a case would look like
// a call without arguments.
QJsonArray Arguments(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).array(); }

// The launcher's table over extensions that nothing calls in these tests.
const ScriptTable& LauncherTable() {
  // Statics, because the table is handed out by reference and used by every test. Those built
  // first are destroyed last, so the extensions outlive the table, and the pages and windows
  // outlive the extensions made from them.
  static RecordingLauncherPages pages;
  static TMainExtension mainApp(pages);
  static TLoginZingExtension loginZingApp(pages);
  static TGameServerExtension serverApp(pages);
  static RecordingAutoPlayWindows windows;
  static TAutoCloneExtension autoCloneApp(windows);
  static TWorldBossConfigExtension bossApp;
  static const ScriptTable table =
      LauncherScriptTable(mainApp, loginZingApp, autoCloneApp, serverApp, bossApp);
  return table;
}

TEST(ScriptObjectsTest, TheFiveObjectsAreRegisteredInTheirOrder) {
  QStringList names;
  // Several rows belong to one object, yet the whole list is compared, so each object must come up
  // once only.
  for (const ScriptObjectMethods& object : ScriptObjectsOf(LauncherTable())) names << object.object;
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(names,
            (QStringList{"mainApp", "loginZingApp", "autoCloneApp", "serverApp", "bossApp"}));
}

TEST(ScriptObjectsTest, EveryRowHasAHandler) {
  for (const ScriptMethodRow& row : LauncherTable()) {
    // The checks below never run a handler, so a row without one would go unnoticed by them.
    EXPECT_TRUE(static_cast<bool>(row.handler))
        << row.object.toStdString() << "." << row.method.toStdString();
  }
}

// One call as a page could make it, and whether the table lets it through.
struct CallCase {
  const char* object;
  const char* method;
  const char* arguments;  // a JSON array, as the page sent it
  bool accepted;
};

class ScriptCallCheckTest : public testing::TestWithParam<CallCase> {};

TEST_P(ScriptCallCheckTest, AcceptsOnlyCallsThatMatchTheTable) {
  const CallCase& c = GetParam();
  // The result is empty for a refused call. An accepted one is only looked at, not carried out.
  const auto call = CheckScriptCall(LauncherTable(), c.object, c.method, Arguments(c.arguments));
  EXPECT_EQ(call.has_value(), c.accepted) << c.object << "." << c.method << c.arguments;
}

// The accepted rows include the edges of the integer argument: any whole number that fits 32
// signed bits. So 3.0 passes and 1.5 does not; 2147483647 and -2147483648 pass, while one step
// further on either side fails, as does 1e300. Texts may be empty, but a number is not turned into
// a text, nor "1" into an integer. Names must match to the letter, and a method counts only for
// its own object: join belongs to serverApp, so mainApp.join is refused.
INSTANTIATE_TEST_SUITE_P(
    Calls, ScriptCallCheckTest,
    testing::Values(CallCase{"mainApp", "loginGunny", "[]", true},
                    CallCase{"mainApp", "loginClone", "[]", true},
                    CallCase{"mainApp", "selectServer", R"(["x"])", true},
                    CallCase{"mainApp", "removeAccount", R"([""])", true},
                    CallCase{"loginZingApp", "goBack", "[]", true},
                    CallCase{"loginZingApp", "login", R"(["u","p","c",-1])", true},
                    CallCase{"loginZingApp", "login", R"(["u","p","c",2147483647])", true},
                    CallCase{"loginZingApp", "login", R"(["u","p","c",-2147483648])", true},
                    CallCase{"loginZingApp", "login", R"(["u","p","c",3.0])", true},
                    CallCase{"autoCloneApp", "autoClone", R"(["[]"])", true},
                    CallCase{"serverApp", "join", R"(["s1"])", true},
                    CallCase{"bossApp", "loadConfigList", "[]", true},
                    CallCase{"bossApp", "saveConfig", R"(["{}"])", true},
                    // A number for a text, a text for an integer, and other JSON kinds.
                    CallCase{"mainApp", "selectServer", "[5]", false},
                    CallCase{"mainApp", "selectServer", "[null]", false},
                    CallCase{"mainApp", "selectServer", "[true]", false},
                    CallCase{"mainApp", "selectServer", R"([["x"]])", false},
                    CallCase{"mainApp", "selectServer", R"([{"x":1}])", false},
                    CallCase{"loginZingApp", "login", R"(["u","p","c","1"])", false},
                    CallCase{"loginZingApp", "login", R"(["u","p",3,1])", false},
                    CallCase{"loginZingApp", "login", R"(["u","p","c",1.5])", false},
                    CallCase{"loginZingApp", "login", R"(["u","p","c",2147483648])", false},
                    CallCase{"loginZingApp", "login", R"(["u","p","c",-2147483649])", false},
                    CallCase{"loginZingApp", "login", R"(["u","p","c",1e300])", false},
                    // Wrong counts.
                    CallCase{"mainApp", "loginGunny", "[1]", false},
                    CallCase{"mainApp", "selectServer", "[]", false},
                    CallCase{"mainApp", "selectServer", R"(["x","y"])", false},
                    CallCase{"loginZingApp", "login", R"(["u","p","c"])", false},
                    // Names outside the table, names in another case, a method of another object.
                    CallCase{"mainApp", "toString", "[]", false},
                    CallCase{"mainapp", "loginGunny", "[]", false},
                    CallCase{"mainApp", "LoginGunny", "[]", false},
                    CallCase{"mainApp", "join", R"(["s1"])", false},
                    CallCase{"window", "open", R"(["x"])", false}, CallCase{"", "", "[]", false}));

TEST(ScriptCallConversionTest, ConvertedArgumentsKeepTheirValuesAndKinds) {
  const auto call = CheckScriptCall(LauncherTable(), "loginZingApp", "login",
                                    Arguments(R"(["Ng\u01b0\u1eddi","p w","",-7])"));
  ASSERT_TRUE(call.has_value());
  EXPECT_EQ(call->object, "loginZingApp");
  EXPECT_EQ(call->method, "login");
  EXPECT_EQ(call->text(0), QStringLiteral("Ng\u01B0\u1EDDi"));
  EXPECT_EQ(call->text(1), "p w");
  // An empty text keeps its place in the list, so the integer is still at index 3.
  EXPECT_EQ(call->text(2), "");
  EXPECT_EQ(call->integer(3), -7);
}

}  // namespace
}  // namespace vintra
