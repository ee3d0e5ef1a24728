/*
 * The tests drive a ScriptBridge with real web engine pages loaded from a local test server.
 * Scripts run in a page call the launcher's globals, the bridge checks each call against its
 * table, and the replaced mainApp handlers note what arrived in a shared list. Those handlers run
 * on the bridge's own thread, so the list is guarded by a mutex, while the test thread processes
 * events until the awaited method shows up. Refusals are checked through the log, which is why
 * several tests compare the entries as well as the calls.
 */
#include "gui/browser/script_bridge.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <mutex>

#include "gui/browser/browser_profile.h"
#include "gui/browser/page_trust.h"
#include "page_globals/launcher_script_table.h"
#include "page_waits.h"
#include "support/fake_os_services.h"
#include "support/https_test_server.h"
#include "support/logged_entries.h"
#include "support/recording_auto_play_windows.h"
#include "support/recording_launcher_pages.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

// A page whose first script looks at the globals and calls one before the channel can be ready.
constexpr char kEarlyCallPage[] = R"(<!doctype html><html><head><script>
window.firstScriptSaw = [typeof mainApp, typeof mainApp.selectServer, Object.isFrozen(mainApp),
                         typeof QWebChannel].join(',');
mainApp.selectServer('early');
</script></head><body>early</body></html>)";

constexpr char kPlainPage[] = "<!doctype html><html><body>plain</body></html>";

// One accepted call as the handler saw it. The thread is the one the handler ran on and is only
// compared, not used.
struct ReceivedCall {
  QString method;
  QStringList texts;
  QThread* thread;
};

class ScriptBridgeTest : public testing::Test {
 protected:
  // The members, bridge_ included, are complete before this body runs. The bridge is attached
  // before any test loads a page, because the globals have to be there for a page's first script.
  ScriptBridgeTest() {
    ServeHtml(server_, "/early.html", kEarlyCallPage);
    ServeHtml(server_, "/plain.html", kPlainPage);
    TrustPinnedCertificates(page_);
    bridge_.attach(page_);
  }
  // Members are destroyed only after this body, so deleting the page here ends it while the bridge
  // and the profile still exist.
  ~ScriptBridgeTest() override { delete page_; }

  // The launcher's table, whose mainApp rows record their calls instead.
  ScriptTable recordingTable() {
    // Runs while bridge_ is being initialized, so every member used here has to be declared above
    // bridge_.
    ScriptTable table =
        LauncherScriptTable(mainApp_, loginZingApp_, autoCloneApp_, serverApp_, bossApp_);
    for (ScriptMethodRow& row : table) {
      // Rows of the other objects keep their real handlers.
      if (row.object != "mainApp") continue;
      row.handler = [this](const ScriptCall& call) {
        QStringList texts;
        // std::get throws if the argument holds another type, so this relies on the bridge letting
        // only text arguments through to these rows.
        for (const auto& argument : call.arguments) texts << std::get<QString>(argument);
        const std::lock_guard guard(lock_);
        received_.push_back({call.method, texts, QThread::currentThread()});
      };
    }
    return table;
  }

  // Returns a copy, so a test can index the calls without holding the lock while the bridge thread
  // may still add to them.
  std::vector<ReceivedCall> received() const {
    const std::lock_guard guard(lock_);
    return received_;
  }
  // Waits until a call of the method has arrived; returns all calls so far.
  std::vector<ReceivedCall> receivedUntil(const QString& method) const {
    // The result of the wait is dropped on purpose: if the call never comes, the list is returned
    // as it is and the caller's size check fails.
    ProcessEventsUntil([&] {
      const auto calls = received();
      return std::any_of(calls.begin(), calls.end(),
                         [&](const ReceivedCall& c) { return c.method == method; });
    });
    return received();
  }
  // A failed assertion ends only this helper, not the test that called it.
  void loadPlainPage() { ASSERT_TRUE(LoadAndWait(*page_, server_.url("/plain.html"))); }

  ScopedOsServices os_;
  HttpsTestServer server_;
  ScopedTlsPin pin_{server_};
  // Mutable because received() is const and still has to lock.
  mutable std::mutex lock_;
  std::vector<ReceivedCall> received_;
  RecordingLauncherPages pages_;
  TMainExtension mainApp_{pages_};
  TLoginZingExtension loginZingApp_{pages_};
  TGameServerExtension serverApp_{pages_};
  RecordingAutoPlayWindows windows_;
  TAutoCloneExtension autoCloneApp_{windows_};
  TWorldBossConfigExtension bossApp_;

  QWebEngineProfile profile_;
  ScriptBridge bridge_{recordingTable()};
  QWebEnginePage* page_ = new QWebEnginePage(&profile_);  // deleted before the profile
};

TEST_F(ScriptBridgeTest, ACallRunsOnTheBridgeThreadWithItsText) {
  loadPlainPage();
  RunScriptAndWait(*page_, "mainApp.selectServer('x')");

  const auto calls = receivedUntil("selectServer");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].texts, QStringList{"x"});
  // The handler recorded its own current thread, so this shows where it really ran; the next check
  // rules out that this is the application's thread.
  EXPECT_EQ(calls[0].thread, bridge_.bridgeThread());
  EXPECT_NE(calls[0].thread, QCoreApplication::instance()->thread());
}

TEST_F(ScriptBridgeTest, TheGlobalsComeBeforeThePagesFirstScriptAndEarlyCallsWaitForTheChannel) {
  ASSERT_TRUE(LoadAndWait(*page_, server_.url("/early.html")));

  // The four values were taken by the page's own first script: mainApp exists, selectServer is a
  // function, the object is frozen, and no QWebChannel global is visible to the page.
  EXPECT_EQ(RunScriptAndWait(*page_, "window.firstScriptSaw").toString(),
            "object,function,true,undefined");
  const auto calls = receivedUntil("selectServer");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].texts, QStringList{"early"});
}

// With a trust to follow, a page's calls are taken only once its load has been decided trusted: the
// early call of a page it trusts arrives, the same call from a page it distrusts is refused.
TEST_F(ScriptBridgeTest, WithATrustOnlyAPageItTrustsIsHeardEarlyCallsIncluded) {
  // Both addresses serve the same page, so only the path can make the difference in trust.
  ServeHtml(server_, "/distrusted.html", kEarlyCallPage);
  const auto judged = std::make_unique<QWebEnginePage>(&profile_);
  TrustPinnedCertificates(judged.get());
  bridge_.attach(judged.get(), new PageTrust(judged.get(), [](const QUrl& url) {
                   return url.path() == "/early.html";
                 }));

  // Both pages send the same text, so the refusal is awaited before the trusted page loads. Had
  // the first call gone through too, two calls would be counted below.
  ASSERT_TRUE(LoadAndWait(*judged, server_.url("/distrusted.html")));
  ASSERT_TRUE(ProcessEventsUntil([] {
    return LoggedEntries().contains(
        "Script call refused, the page is not the service's: mainApp.selectServer");
  })) << JoinedLines(LoggedEntries());
  ASSERT_TRUE(LoadAndWait(*judged, server_.url("/early.html")));

  const auto calls = receivedUntil("selectServer");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].texts, QStringList{"early"});
}

TEST_F(ScriptBridgeTest, MismatchedCallsAndUnknownMethodsNeverReachTheHandler) {
  loadPlainPage();
  // The first four calls have a number where text is wanted, an argument too many, one too few,
  // and a number again. unknownMethod is no property of the frozen object, so the page itself
  // throws a TypeError and the bridge hears nothing. The last expression, threw, is the script's
  // result.
  const QVariant unknownThrew = RunScriptAndWait(*page_, R"(
    mainApp.selectServer(5);
    mainApp.loginGunny(1);
    mainApp.selectServer();
    bossApp.editConfig(5);
    var threw = false;
    try { mainApp.unknownMethod('x'); } catch (e) { threw = e instanceof TypeError; }
    mainApp.loginClone();
    threw;)");

  EXPECT_TRUE(unknownThrew.toBool());
  // Calls arrive in order, so once the last one is here the others have been decided.
  const auto calls = receivedUntil("loginClone");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "loginClone");
  // The whole log is compared in order: four refusals give four lines, and neither unknownMethod
  // nor the accepted loginClone adds one.
  EXPECT_EQ(JoinedLines(LoggedEntries()),
            "Script call refused: mainApp.selectServer with 1 arguments does not match\n"
            "Script call refused: mainApp.loginGunny with 1 arguments does not match\n"
            "Script call refused: mainApp.selectServer with 0 arguments does not match\n"
            "Script call refused: bossApp.editConfig with 1 arguments does not match");
}

TEST_F(ScriptBridgeTest, ThePageCannotReplaceTheGlobalsOrTheirMethods) {
  loadPlainPage();
  // Each attempt has its own try, because some of them throw and others fail silently; one
  // throwing must not skip the rest.
  const QVariant unchanged = RunScriptAndWait(*page_, R"((function () {
    var original = mainApp, select = mainApp.selectServer;
    try { mainApp = {selectServer: function () {}}; } catch (e) {}
    try { window.mainApp = null; } catch (e) {}
    try { delete window.mainApp; } catch (e) {}
    try { mainApp.selectServer = function () {}; } catch (e) {}
    try { mainApp.extra = 1; } catch (e) {}
    try { Object.defineProperty(window, 'mainApp', {value: 1}); } catch (e) {}
    return mainApp === original && mainApp.selectServer === select && !('extra' in mainApp);
  })())");
  // Unchanged identity does not prove that the method still works, so a call is sent through it as
  // well.
  RunScriptAndWait(*page_, "mainApp.selectServer('still')");

  EXPECT_TRUE(unchanged.toBool());
  const auto calls = receivedUntil("selectServer");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].texts, QStringList{"still"});
}

TEST_F(ScriptBridgeTest, EveryPageLoadGetsTheGlobalsAgain) {
  loadPlainPage();
  // A second load creates a new document with a fresh global object, so nothing set up for the
  // first one carries over.
  loadPlainPage();
  EXPECT_EQ(RunScriptAndWait(*page_,
                             "[mainApp, loginZingApp, autoCloneApp, serverApp, bossApp]"
                             ".map(function (o) { return Object.keys(o).join('/'); }).join(' ')")
                .toString(),
            "loginGunny/loginClone/selectServer/removeAccount goBack/login autoClone join "
            "loadConfigList/loadConfig/createConfig/editConfig/removeConfig/saveConfig");
}

}  // namespace
}  // namespace vintra
