#include <gtest/gtest.h>

#include <QWebEngineView>
#include <thread>

#include "gui/launcher_fixture.h"
#include "gui/page_script.h"
#include "support/logged_entries.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

const std::string kDashboardPath = "/clientui/hybrid/index.html";
const std::string kLoginPath = "/clientui/hybrid/logingunny.html";
const std::string kLoginClonePath = "/clientui/hybrid/loginclone.html";

// Records the onloaded calls of the state scripts, and asks mainApp for the login page in its
// first script, while the page is still loading.
const std::string kEarlyCallPage = R"(<!doctype html><html><body><script>
  var loaded = [];
  function onloaded() { loaded.push(Array.from(arguments)); }
  mainApp.loginGunny();
</script></body></html>)";

// Asks mainApp for the login page again and again, for as long as it is shown.
const std::string kInsistentCallPage = R"(<!doctype html><html><body><script>
  setInterval(function () { mainApp.loginGunny(); }, 20);
</script></body></html>)";

constexpr char kDashboard[] = R"(<!doctype html><html><body><script>
  var loaded = [];
  function onloaded() { loaded.push(Array.from(arguments)); }
</script></body></html>)";

// Which pages of the launcher reach the native objects and the state scripts: documents the page
// has committed at the service's own origins, never a page on its way out or a loopback page.
class LauncherTrustTest : public LauncherFixture {
 protected:
  void SetUp() override {
    servePage(kDashboardPath, kDashboard);
    servePage(kLoginPath, "<!doctype html><html><body>login</body></html>");
  }

  // Waits until the dashboard has run its state scripts.
  bool dashboardReady() {
    return WaitForScriptValue(page(), "typeof selectServer", QStringLiteral("function"));
  }
  bool loginRequested() const { return !targetsOf(kLoginPath).empty(); }
  static bool loginCallRefused(const QString& because) {
    return LoggedEntries().contains("Script call refused, the page is " + because +
                                    ": mainApp.loginGunny");
  }
};

TEST_F(LauncherTrustTest, ACallInTheDashboardsFirstScriptArrivesOnceTheDashboardIsTrusted) {
  servePage(kDashboardPath, kEarlyCallPage);
  TToolMain& launcher = openLauncher();

  ASSERT_TRUE(ProcessEventsUntil([&] { return loginRequested(); })) << JoinedLines(LoggedEntries());
  EXPECT_EQ(launcher.State(), TMainState::LoginZing);
  EXPECT_EQ(targetsOf(kLoginPath).size(), 1u);
  const std::string log = JoinedLines(LoggedEntries());
  EXPECT_EQ(log.find("Script call refused"), std::string::npos) << log;
}

// The player picks the dashboard in the menu while an outside page, reached by a form post, is
// shown. The launcher reports the dashboard's address at once, but the outside page runs on until
// the dashboard's document replaces it: its calls must not pass as the dashboard's.
TEST_F(LauncherTrustTest, AnOutsidePageGainsNoTrustWhileTheDashboardLoadsOverIt) {
  HttpsTestServer outside;
  const ScopedTlsPin outsidePin(outside);
  outside.on("POST", "/form-target", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(kInsistentCallPage, "text/html");
  });
  TToolMain& launcher = openLauncher();
  ASSERT_TRUE(dashboardReady());
  EvaluateScript(page(),
                 QStringLiteral("var f = document.createElement('form'); f.method = 'post';"
                                " f.action = '%1'; document.body.appendChild(f); f.submit();")
                     .arg(outside.url("/form-target")));
  ASSERT_TRUE(ProcessEventsUntil([] { return loginCallRefused("not the service's"); }))
      << JoinedLines(LoggedEntries());

  // The dashboard is slow to answer, so the outside page calls many times meanwhile.
  server_.setResponseDelay(std::chrono::milliseconds(500));
  launcher.LoadDashboard();
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return loginRequested() ||
           (page()->url().path() == QString::fromStdString(kDashboardPath) && !page()->isLoading());
  }));
  server_.setResponseDelay(std::chrono::milliseconds(0));

  EXPECT_FALSE(loginRequested());
  EXPECT_TRUE(loginCallRefused("still loading")) << JoinedLines(LoggedEntries());
  ASSERT_TRUE(dashboardReady());
  EXPECT_EQ(launcher.State(), TMainState::Main);
}

// A call is judged by the page that made it, when it arrives. The dashboard asks to remove an
// account (the service takes its time to answer, and mainApp's calls run one after another), then
// posts a form to an outside page, which asks for the clone login page. By the time the outside
// page's call would run, the launcher has loaded the dashboard again: the call must not run under
// the dashboard's trust.
TEST_F(LauncherTrustTest, AnOutsidePagesCallIsJudgedWhenItArrivesNotUnderTheNextPagesTrust) {
  server_.on("POST", "/api/zusername/remove", [](const httplib::Request&, httplib::Response&) {
    std::this_thread::sleep_for(std::chrono::seconds(3));
  });
  HttpsTestServer outside;
  const ScopedTlsPin outsidePin(outside);
  outside.on("POST", "/form-target", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"(<!doctype html><html><body><script>
      mainApp.loginClone();
      window.onload = function () {
        setTimeout(function () { new Image().src = '/called'; }, 200);
      };
    </script></body></html>)",
                         "text/html");
  });
  TToolMain& launcher = openLauncher();
  ASSERT_TRUE(dashboardReady());

  EvaluateScript(page(), "mainApp.removeAccount('nobody')");
  ASSERT_TRUE(
      ProcessEventsUntil([&] { return server_.requestCount("/api/zusername/remove") > 0; }));
  EvaluateScript(page(),
                 QStringLiteral("var f = document.createElement('form'); f.method = 'post';"
                                " f.action = '%1'; document.body.appendChild(f); f.submit();")
                     .arg(outside.url("/form-target")));
  ASSERT_TRUE(ProcessEventsUntil([&] { return outside.requestCount("/called") > 0; }));
  launcher.LoadDashboard();

  // The removal ends by loading the dashboard once more.
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return !targetsOf(kLoginClonePath).empty() || targetsOf(kDashboardPath).size() >= 3;
  })) << JoinedLines(LoggedEntries());
  EXPECT_TRUE(targetsOf(kLoginClonePath).empty());
  EXPECT_TRUE(LoggedEntries().contains(
      "Script call refused, the page is not the service's: mainApp.loginClone"))
      << JoinedLines(LoggedEntries());
}

// A plain-http page on another loopback port may be shown, but it is not the service: it reaches
// no native object and never receives the state scripts, whose onloaded carries the service key.
TEST_F(LauncherTrustTest, ALoopbackPageShowsButGetsNeitherNativeObjectsNorTheStateScripts) {
  HttpsTestServer loopback(HttpsTestServer::Transport::PlainHttp);
  loopback.on("GET", "/page.html", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(kEarlyCallPage, "text/html");
  });
  openLauncher();
  ASSERT_TRUE(dashboardReady());
  const QString address = loopback.url("/page.html");

  EvaluateScript(page(), QStringLiteral("location.href = '%1'").arg(address));

  ASSERT_TRUE(ProcessEventsUntil([&] {
    return loginRequested() || loginCallRefused("not the service's");
  })) << JoinedLines(LoggedEntries());
  EXPECT_FALSE(loginRequested());
  EXPECT_EQ(page()->url(), QUrl(address));
  EXPECT_EQ(EvaluateScript(page(), "loaded.length"), 0);
  EXPECT_EQ(EvaluateScript(page(), "typeof selectServer"), "undefined");
}

}  // namespace
}  // namespace vintra
