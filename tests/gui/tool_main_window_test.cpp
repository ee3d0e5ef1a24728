#include "gui/launcher_window/tool_main_window.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QWebEngineView>

#include "gui/launcher_fixture.h"
#include "gui/page_script.h"
#include "login/login_values.h"
#include "login/publisher_test_hosts.h"
#include "remote/remote_resource_manager.h"
#include "service/running_service.h"
#include "support/logged_entries.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

const std::string kDashboardPath = "/clientui/hybrid/index.html";
const std::string kLoginPath = "/clientui/hybrid/logingunny.html";

// A page that records every onloaded call and every buildAction call, has links to an outside site
// and to a mail address, a button that opens a pop-up to the outside site, and writes one console
// entry.
const std::string kRecordingPage = R"html(<!doctype html><html><body>
<a id="out" href="https://outside.example/a?q=&quot;x&quot;">out</a>
<a id="mail" href="mailto:someone@example.com">mail</a>
<button id="pop" onclick="window.open('https://outside.example/pop?x=&quot;1&quot;')">pop</button>
<script>
  var loaded = [];
  var built = 0;
  function onloaded() { loaded.push(Array.from(arguments)); }
  function buildAction() { built++; }
  console.log("page ready");
</script></body></html>)html";

class ToolMainTest : public LauncherFixture {
 protected:
  void SetUp() override {
    previousSession_ = TRemoteResourceManager::Instance().Session();
    TRemoteResourceManager::Instance().SetSession(session_);
    servePage(kDashboardPath, kRecordingPage);
    servePage(kLoginPath, "<!doctype html><html><body>login</body></html>");
  }
  void TearDown() override { TRemoteResourceManager::Instance().SetSession(previousSession_); }

  // Waits until the current page has run the scripts of its state.
  bool waitForScripts(const QString& probe) {
    return WaitForScriptValue(page(), "typeof " + probe, QStringLiteral("function"));
  }
  QJsonArray loadedCalls() {
    return QJsonDocument::fromJson(EvaluateScript(page(), "JSON.stringify(loaded)").toByteArray())
        .array();
  }

  // Texts that would break out of a plain "%s" literal.
  const ServiceSession session_{"key-7", QString::fromUtf8("Tiêu đề \"x\"); alert(1); (\""),
                                "</script><b>", 20};
  ServiceSession previousSession_;
};

TEST_F(ToolMainTest, DashboardReceivesOnloadedWithTheSessionValuesAsTheyAre) {
  TToolMain& launcher = openLauncher();
  EXPECT_EQ(launcher.State(), TMainState::Main);
  EXPECT_EQ(launcher.windowTitle(), "Vintra");
  EXPECT_EQ(launcher.MainBrowser()->size(), QSize(1000, 600));
  EXPECT_EQ(master_->FormCount(), 1);

  ASSERT_TRUE(WaitForScriptValue(page(), "loaded.length", 1));
  const QJsonArray expected{session_.key, session_.dashboardTitle, session_.dashboardNotice, 20,
                            server_.origin()};
  EXPECT_EQ(loadedCalls(), QJsonArray{expected});
  for (const char* function :
       {"loadLoginGunny", "loadLoginClone", "selectServer", "removeAccount"}) {
    EXPECT_EQ(EvaluateScript(page(), QString("typeof ") + function), "function") << function;
  }
  const QUrl shown = page()->url();
  EXPECT_EQ(shown.path(), QString::fromStdString(kDashboardPath));
  EXPECT_TRUE(shown.query().startsWith("t="));
}

TEST_F(ToolMainTest, RequestsAndConsoleEntriesAreLogged) {
  openLauncher();
  ASSERT_TRUE(WaitForScriptValue(page(), "loaded.length", 1));
  const QString pageAddress = page()->url().toString(QUrl::FullyEncoded);
  ASSERT_TRUE(ProcessEventsUntil([&] {
    const QStringList entries = LoggedEntries();
    return entries.contains(pageAddress) && entries.contains("[" + pageAddress + "] page ready]");
  })) << JoinedLines(LoggedEntries());

  // Service keys in the addresses are masked.
  EvaluateScript(page(), "fetch('/api/autoboss/0123abcd?key=4567cdef'); 0");
  const QString masked = server_.url("/api/autoboss/{key}?key={key}");
  ASSERT_TRUE(ProcessEventsUntil([&] { return LoggedEntries().contains(masked); }))
      << JoinedLines(LoggedEntries());
  for (const QString& entry : LoggedEntries()) {
    EXPECT_FALSE(entry.contains("0123abcd") || entry.contains("4567cdef")) << entry.toStdString();
  }
}

TEST_F(ToolMainTest, PageAnsweringWithAnotherStatusGetsNoScript) {
  servePage(kDashboardPath, kRecordingPage, 404);
  openLauncher();
  bool finished = false;
  QObject::connect(page(), &QWebEnginePage::loadFinished, [&finished] { finished = true; });
  ASSERT_TRUE(ProcessEventsUntil([&] { return finished; }));
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(500));

  EXPECT_EQ(EvaluateScript(page(), "loaded.length"), 0);  // the page itself did load
  EXPECT_EQ(EvaluateScript(page(), "typeof selectServer"), "undefined");
}

// Only web addresses the user asked for go to the default browser: a link and a pop-up the user's
// click opened do; a link a script clicks and pop-ups a script opens by itself, and a mail address
// even when clicked, are refused with a log line. The launcher's page stays where it is.
TEST_F(ToolMainTest, OnlyWebAddressesTheUserAskedForOpenInTheDefaultBrowser) {
  openLauncher();
  ASSERT_TRUE(WaitForScriptValue(page(), "loaded.length", 1));
  const QUrl dashboard = page()->url();
  const auto refusals = [] {
    QStringList refused =
        LoggedEntries().filter("Refused, and not handed to the default browser: ");
    refused.sort();
    return refused;
  };

  EvaluateScript(page(), "document.getElementById('out').click()");
  EvaluateScript(page(), "window.open('https://outside.example/by-script')");
  EvaluateScript(page(), "window.open('http://127.0.0.1.attacker.example/')");
  ASSERT_TRUE(ProcessEventsUntil([&] { return refusals().size() >= 3; }))
      << JoinedLines(LoggedEntries());
  ASSERT_TRUE(ClickElement(*launcher_->MainBrowser(), "out"));
  ASSERT_TRUE(ClickElement(*launcher_->MainBrowser(), "pop"));
  ASSERT_TRUE(ClickElement(*launcher_->MainBrowser(), "mail"));

  ASSERT_TRUE(ProcessEventsUntil([&] { return shell_->opened().size() + refusals().size() >= 6; }))
      << shell_->opened().join(" ").toStdString() << JoinedLines(LoggedEntries());
  QStringList opened = shell_->opened();
  opened.sort();
  EXPECT_EQ(opened, QStringList({"https://outside.example/a?q=%22x%22",
                                 "https://outside.example/pop?x=%221%22"}));
  const QString refused = "Refused, and not handed to the default browser: ";
  EXPECT_EQ(refusals(), QStringList({refused + "http://127.0.0.1.attacker.example/",
                                     refused + "https://outside.example/a?q=%22x%22",
                                     refused + "https://outside.example/by-script",
                                     refused + "mailto:someone@example.com"}));
  EXPECT_EQ(page()->url(), dashboard);
  EXPECT_EQ(EvaluateScript(page(), "loaded.length"), 1);
}

// A page script that keeps setting location.href reaches the page as link clicks; without the
// user's press on the view none opens the desktop's browser, and one press lets one through.
TEST_F(ToolMainTest, ScriptNavigationsOpenNothingWithoutTheUsersPress) {
  openLauncher();
  ASSERT_TRUE(WaitForScriptValue(page(), "loaded.length", 1));
  const auto loopRefusals = [] {
    return LoggedEntries()
        .filter("Refused, and not handed to the default browser: https://outside.example/loop")
        .size();
  };
  EvaluateScript(page(),
                 "setInterval(function () { location.href = 'https://outside.example/loop'; }, 50);"
                 " 0");
  ASSERT_TRUE(ProcessEventsUntil([&] { return loopRefusals() >= 5; }))
      << JoinedLines(LoggedEntries());
  EXPECT_TRUE(shell_->opened().isEmpty()) << shell_->opened().join(" ").toStdString();

  // A press on the page that follows no link: the script's next navigation takes it, once.
  ASSERT_TRUE(ClickElement(*launcher_->MainBrowser(), "pop"));
  const qsizetype before = loopRefusals();
  ASSERT_TRUE(ProcessEventsUntil([&] { return loopRefusals() >= before + 5; }));
  EXPECT_LE(shell_->opened().count("https://outside.example/loop"), 1);
}

TEST_F(ToolMainTest, ServerSelectorShowsTheMaskedAccountAndGetsBuildAction) {
  servePage("/api/game-server", kRecordingPage);
  TToolMain& launcher = openLauncher();
  ZingUsername = "abcdefghij";
  launcher.LoadServerSelector();
  ZingUsername.clear();

  EXPECT_EQ(launcher.State(), TMainState::ServerSelect);
  EXPECT_EQ(launcher.windowTitle(), "Vintra: ab***ghij");
  ASSERT_TRUE(WaitForScriptValue(page(), "built", 1));
  EXPECT_EQ(page()->url().path(), "/api/game-server");
  EXPECT_EQ(EvaluateScript(page(), "loaded.length"), 0);
}

TEST_F(ToolMainTest, MainAppCallsWithWrongArgumentsDoNothing) {
  openLauncher();
  ASSERT_TRUE(waitForScripts("selectServer"));

  // Only the last call is well-formed; had any other gone through, the login page would have
  // been asked for with another name, or the clone page opened.
  EvaluateScript(page(),
                 "mainApp.selectServer(5); mainApp.loginClone('x'); mainApp.loginGunny(1);"
                 "mainApp.removeAccount(); mainApp.loginGunny();");

  ASSERT_TRUE(ProcessEventsUntil([&] { return launcher_->State() == TMainState::LoginZing; }));
  ASSERT_TRUE(waitForScripts("goBack"));
  const std::vector<std::string> logins = targetsOf(kLoginPath);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_NE(logins[0].find("&err=0&username=&save=true"), std::string::npos) << logins[0];
  EXPECT_TRUE(targetsOf("/clientui/hybrid/loginclone.html").empty());
}

TEST_F(ToolMainTest, MainAppCallsInAnotherStateDoNothingAndGoBackReturnsToTheDashboard) {
  openLauncher();
  ASSERT_TRUE(waitForScripts("selectServer"));
  launcher_->LoadGunnyLoginForm("0", "player", "true");
  ASSERT_TRUE(waitForScripts("sendLogin"));
  ASSERT_TRUE(waitForScripts("goBack"));

  EvaluateScript(page(), "mainApp.loginClone(); mainApp.loginGunny(); goBack();");

  ASSERT_TRUE(ProcessEventsUntil([&] { return launcher_->State() == TMainState::Main; }));
  ASSERT_TRUE(WaitForScriptValue(page(), "loaded.length", 1));
  EXPECT_EQ(page()->url().path(), QString::fromStdString(kDashboardPath));
  EXPECT_EQ(targetsOf(kLoginPath).size(), 1u);
  EXPECT_TRUE(targetsOf("/clientui/hybrid/loginclone.html").empty());
}

TEST_F(ToolMainTest, ClosingTheLauncherWithNoGameWindowEndsTheProcessWithCode0) {
  TToolMain& launcher = openLauncher();
  ASSERT_EQ(master_->FormCount(), 1);

  launcher.close();

  EXPECT_EQ(exitCodes_, std::vector<int>{0});
  EXPECT_EQ(master_->FormCount(), 0);
  EXPECT_FALSE(launcher.isVisible());
}

TEST_F(ToolMainTest, ShowingTheLauncherAgainCountsAgain) {
  TToolMain& launcher = openLauncher();
  launcher.hide();
  launcher.show();
  EXPECT_EQ(master_->FormCount(), 2);
  EXPECT_TRUE(exitCodes_.empty());
}

// Opening a game closes the launcher; a second game opened meanwhile closes the hidden launcher
// again, which must not count as another window gone while both games are still open.
TEST_F(ToolMainTest, ClosingTheHiddenLauncherAgainIsNotCountedAgain) {
  TToolMain& launcher = openLauncher();
  master_->OnChildCreate();  // the first game window
  launcher.close();
  master_->OnChildCreate();  // the second game window
  launcher.close();

  EXPECT_EQ(master_->FormCount(), 2);
  master_->OnChildClose();  // one game closes, the other is still open
  EXPECT_TRUE(exitCodes_.empty());
  master_->OnChildClose();
  EXPECT_EQ(exitCodes_, std::vector<int>{0});
}

// A form may post to an outside site and its answer shows in the launcher, but that page must not
// reach the native objects.
TEST_F(ToolMainTest, APageOutsideTheServiceReachedByAFormCannotCallNativeObjects) {
  HttpsTestServer outside;
  const ScopedTlsPin outsidePin(outside);
  outside.on("POST", "/form-target", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<!doctype html><script>mainApp.loginGunny();</script>", "text/html");
  });
  TToolMain& launcher = openLauncher();
  ASSERT_TRUE(waitForScripts("selectServer"));

  EvaluateScript(page(),
                 QStringLiteral("var f = document.createElement('form'); f.method = 'post';"
                                " f.action = '%1'; document.body.appendChild(f); f.submit();")
                     .arg(outside.url("/form-target")));

  ASSERT_TRUE(ProcessEventsUntil([&] {
    return LoggedEntries().contains(
        "Script call refused, the page is not the service's: mainApp.loginGunny");
  })) << JoinedLines(LoggedEntries());
  EXPECT_EQ(page()->url().port(), outside.port());
  EXPECT_EQ(launcher.State(), TMainState::Main);
  EXPECT_TRUE(targetsOf(kLoginPath).empty());
}

// The whole road from the login page to the server list, against the real service and its
// publisher sandbox: the page's sendLogin runs the login, which opens the server selector
// captioned with the masked, lower-cased name.
TEST_F(ToolMainTest, LoginThroughThePageReachesTheServerSelector) {
  QTemporaryDir serviceFolder;
  service::test::RunningService publisher(serviceFolder.path(), QString(),
                                          /*publisherSandbox=*/true);
  publisher.addSandboxAccount("player01", "secret");
  publisher.addServer("12", "Server 12");
  PublisherConfig config = CurrentPublisherConfig();
  config.idHost = publisher.sandboxIdHost();
  config.ssoHost = publisher.sandboxSsoHost();
  const ScopedPublisherConfig scopedConfig(config);
  const QString previousUsername = ZingUsername;
  const QStringList previousCookies = ZingCookies;

  TToolMain& launcher = openLauncher();
  launcher.LoadGunnyLoginForm("0", "", "true");
  ASSERT_TRUE(waitForScripts("sendLogin"));
  EvaluateScript(page(), "sendLogin('Player01', 'secret', '', 1);");

  ASSERT_TRUE(ProcessEventsUntil([&] { return launcher.State() == TMainState::ServerSelect; }))
      << JoinedLines(LoggedEntries());
  EXPECT_EQ(launcher.windowTitle(), "Vintra: pl***er01");
  ASSERT_TRUE(waitForScripts("buildAction"));
  EXPECT_EQ(page()->url().path(), "/api/game-server");
  EXPECT_TRUE(boxes_->shown().empty());
  ZingUsername = previousUsername;
  ZingCookies = previousCookies;
}

}  // namespace
}  // namespace vintra
