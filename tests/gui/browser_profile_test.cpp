/*
 * Loads pages from local HTTPS servers through the launcher's web profile and checks what reached
 * them. The fixture sets the process values, creates the profile and then a page on it, and tears
 * them down in reverse. The tests cover storage folders and request headers, clearing cookies, and
 * refusal of certificates that are not pinned for their origin.
 */
#include "gui/browser/browser_profile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "base/process_settings.h"
#include "net/tls_trust.h"
#include "page_waits.h"
#include "ports/browser_data.h"
#include "storage/data_paths.h"
#include "support/fake_os_services.h"
#include "support/https_test_server.h"
#include "support/logged_entries.h"
#include "support/ui_events.h"

namespace vintra {
namespace {

class BrowserProfileTest : public testing::Test {
 protected:
  BrowserProfileTest() {
    ProcessValues values = DefaultProcessValues();
    // Set before the profile is created, so that the profile can take this agent; the first test
    // looks for it in a real request.
    values.HttpUserAgent = "Vintra test agent/1.0";
    SetProcessValues(values);
    profile_ = CreateBrowserProfile(nullptr);
    page_ = new QWebEnginePage(profile_);
    TrustPinnedCertificates(page_);
    ServeHtml(server_, "/page.html", "<!doctype html><html><body>page</body></html>");
  }
  ~BrowserProfileTest() override {
    // A web engine page must not outlive its profile, so the page goes first.
    delete page_;
    delete profile_;
    // Browser data and process values are shared by the whole process, so they are reset for the
    // next test.
    installBrowserData(nullptr);
    SetProcessValues(DefaultProcessValues());
  }

  // The header of the server's last request for the path; empty when it had none.
  std::string lastHeader(const std::string& path, const std::string& name) const {
    std::string value;
    for (const RecordedRequest& request : server_.requests()) {
      if (request.path != path) continue;
      const auto found = request.headers.find(name);
      // A later request without the header overwrites an earlier value with empty, which is how
      // the cookie test sees that the cookie is gone.
      value = found == request.headers.end() ? std::string() : found->second;
    }
    return value;
  }

  ScopedOsServices os_;
  HttpsTestServer server_;
  QWebEngineProfile* profile_;
  QWebEnginePage* page_;
};

TEST_F(BrowserProfileTest, TheProfileLivesInVintrasFolderAndSendsItsAgentAndLanguage) {
  const QDir vintra(VintraFolder());
  EXPECT_EQ(profile_->storageName(), "vintra");
  EXPECT_FALSE(profile_->isOffTheRecord());
  EXPECT_EQ(profile_->persistentStoragePath(), vintra.filePath("EBWebView"));
  EXPECT_EQ(profile_->cachePath(), vintra.filePath("cache"));

  ScopedTlsPin pin(server_);
  ASSERT_TRUE(LoadAndWait(*page_, server_.url("/page.html")));

  EXPECT_EQ(lastHeader("/page.html", "User-Agent"), "Vintra test agent/1.0");
  EXPECT_EQ(lastHeader("/page.html", "Accept-Language"), "vi");
}

TEST_F(BrowserProfileTest, TheCleanCommandEmptiesTheProfilesCookies) {
  ScopedTlsPin pin(server_);
  server_.on("GET", "/set", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Set-Cookie", "remembered=1; Path=/; Max-Age=3600");
    response.set_content("<!doctype html><html><body>set</body></html>", "text/html");
  });
  ASSERT_TRUE(LoadAndWait(*page_, server_.url("/set")));
  ASSERT_TRUE(LoadAndWait(*page_, server_.url("/page.html")));
  // Proves the cookie was being sent; without this the wait below could pass with nothing cleared.
  ASSERT_EQ(lastHeader("/page.html", "Cookie"), "remembered=1");

  browserData().clearCookies();

  // Both clearings run in the background and report nothing: reload until the cookie is gone.
  int attempt = 0;
  EXPECT_TRUE(ProcessEventsUntil(
      [&] {
        // A new query on each attempt keeps the page from being answered out of the cache, and the
        // recorded path is still matched without it.
        const QString fresh = server_.url("/page.html?attempt=" + std::to_string(++attempt));
        return LoadAndWait(*page_, fresh) && lastHeader("/page.html", "Cookie").empty();
      },
      std::chrono::seconds(10)));
}

TEST_F(BrowserProfileTest, OnlyThePinnedCertificateOfTheOriginLoads) {
  HttpsTestServer unpinned;
  ServeHtml(unpinned, "/page.html", "<!doctype html><html><body>other</body></html>");
  ScopedTlsPin pin(server_);

  EXPECT_TRUE(LoadAndWait(*page_, server_.url("/page.html")));
  EXPECT_FALSE(LoadAndWait(*page_, unpinned.url("/page.html")));
  // The refusal comes during the TLS handshake, before any HTTP request is sent.
  EXPECT_EQ(unpinned.requestCount("/page.html"), 0);
  EXPECT_TRUE(LoggedEntries().last().startsWith("Certificate refused for " + unpinned.origin()))
      << JoinedLines(LoggedEntries());
}

TEST_F(BrowserProfileTest, APinOfTheOtherServersCertificateDoesNotLoadThisOne) {
  HttpsTestServer other;
  // The origin does have a pin here, but of a different certificate, so having a pin is not
  // enough.
  TlsTrust::pin(server_.origin(), other.certificateSha256());

  EXPECT_FALSE(LoadAndWait(*page_, server_.url("/page.html")));
  EXPECT_EQ(server_.requestCount("/page.html"), 0);
  // This pin has no scope object to remove it; the checks above are EXPECTs, so a failed one still
  // reaches this line.
  TlsTrust::unpin(server_.origin());
}

}  // namespace
}  // namespace vintra
