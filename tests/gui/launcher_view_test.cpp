/*
 * Drives the launcher window and the boss editor against a service that is away, comes back or
 * answers slowly, and checks what the player sees meanwhile. The tests with the service away point
 * UiBaseUrl at a closed port before a window loads its page. They then start a TLS server on that
 * same port, so the address that failed is the one that later answers.
 */
#include "gui/browser/launcher_view.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QWebEngineView>

#include "gui/boss_editor/world_boss_config_form.h"
#include "gui/browser/unreachable_page.h"
#include "gui/launcher_fixture.h"
#include "support/https_test_server.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

constexpr char kDashboardPath[] = "/clientui/hybrid/index.html";

class LauncherViewTest : public LauncherFixture {
 protected:
  // Searches the launcher's children, so openLauncher must have run first.
  LauncherView& view() const { return *launcher_->findChild<LauncherView*>(); }
  // Points the pages at a loopback port where nothing listens.
  int pagesOnAClosedPort() {
    const int port = ClosedLoopbackPort();
    // Starting from the current values leaves ApiBaseUrl on the fixture's server; only the pages
    // lose their host.
    ProcessValues values = CurrentProcessValues();
    values.UiBaseUrl = QStringLiteral("https://127.0.0.1:%1").arg(port);
    SetProcessValues(values);  // the fixture puts the previous values back
    return port;
  }
};

// The service went away while the player browsed, and came back.
TEST_F(LauncherViewTest, AnUnreachablePageShowsOurOwnAndItsRetryLoadsItOnceTheServiceIsBack) {
  const int port = pagesOnAClosedPort();
  openLauncher();
  ASSERT_TRUE(ProcessEventsUntil([&] { return view().showsUnreachablePage(); }));
  EXPECT_TRUE(view().unreachablePage()->isVisible());
  EXPECT_FALSE(launcher_->MainBrowser()->isVisible());

  HttpsTestServer back(HttpsTestServer::Transport::Tls, port);
  const ScopedTlsPin pin(back);
  back.on("GET", kDashboardPath, [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<!doctype html><title>back</title>", "text/html");
  });
  // The handler is registered before the click, so one retry is enough and the count below can be
  // exactly 1.
  view().unreachablePage()->retryButton()->click();

  ASSERT_TRUE(ProcessEventsUntil([&] { return page()->title() == "back"; }));
  EXPECT_FALSE(view().showsUnreachablePage());
  EXPECT_TRUE(launcher_->MainBrowser()->isVisible());
  EXPECT_EQ(back.requestCount(kDashboardPath), 1);
  EXPECT_TRUE(exitCodes_.empty());
  launcher_->hide();
}

// The boss editor too: its page gives way to ours, and opening it again once the service is back
// asks for the page again.
TEST_F(LauncherViewTest, TheBossEditorShowsOurPageWhenItsServiceIsAwayAndRetriesWhenOpenedAgain) {
  const int port = pagesOnAClosedPort();
  TWorldBossConfig& editor = EnsureWorldBossConfig(master_.get());
  ASSERT_TRUE(ProcessEventsUntil([&] { return editor.View()->showsUnreachablePage(); }));

  HttpsTestServer back(HttpsTestServer::Transport::Tls, port);
  const ScopedTlsPin pin(back);
  back.on("GET", "/clientui/hybrid/wbconfiglist.html", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<!doctype html><title>list</title>", "text/html");
  });
  editor.RetryIfUnreachable();
  ASSERT_TRUE(ProcessEventsUntil([&] { return editor.Browser()->page()->title() == "list"; }));
  EXPECT_FALSE(editor.View()->showsUnreachablePage());
  editor.RetryIfUnreachable();
  // The condition never holds, so this only runs events for 200 ms, time for an unwanted second
  // request to reach the server before the count.
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(back.requestCount("/clientui/hybrid/wbconfiglist.html"), 1) << "a page that loaded is left as it is";
  // The editor goes while the master form and the server still exist.
  delete &editor;
}

TEST_F(LauncherViewTest, ASlowPageShowsTheLoadingBarUntilItHasLoaded) {
  servePage(kDashboardPath, "<!doctype html><title>slow</title>");
  // The answer is held back for 1.5 seconds, which leaves the bar time to appear before the page
  // arrives.
  server_.setResponseDelay(std::chrono::milliseconds(1500));
  openLauncher();

  EXPECT_TRUE(ProcessEventsUntil([&] { return view().showsLoadingBar(); }));
  EXPECT_TRUE(ProcessEventsUntil(
      [&] { return page()->title() == "slow" && !view().showsLoadingBar(); }));
  EXPECT_FALSE(view().showsUnreachablePage());
  launcher_->hide();
}

}  // namespace
}  // namespace vintra
