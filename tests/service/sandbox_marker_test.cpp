/*
 * Requests a range of addresses from both sandbox hosts, good and bad, and checks that every
 * answer carries the X-Publisher-Sandbox header. Pages meant for a reader must also show the
 * notice in their body. Redirects are not followed, so that their own status, header and Location
 * can be examined.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "service/running_service.h"
#include "service/sandbox/sandbox_page.h"
#include "service/sandbox_client.h"
#include "support/fake_os_services.h"

namespace vintra::service::test {
namespace {

// Stands for a host in the table, since the real addresses are known only once the service runs.
enum class Host { Id, Sso };

TEST(SandboxMarkerTest, EveryAnswerOfBothHostsSaysItIsTheSandbox) {
  ScopedOsServices os;
  QTemporaryDir data;
  RunningService service(data.path(), QString(), /*publisherSandbox=*/true);
  service.addServer(QStringLiteral("1"), QStringLiteral("One"));

  // The isPage column marks answers that must show the notice. JSON, XML, redirects and unrouted
  // paths have only the header to tell them apart.
  const struct {
    Host host;
    const char* path;
    int status;
    bool isPage;
  } answers[] = {
      {Host::Id, "/login-game?mess=succ&sandbox=1", 200, true},
      {Host::Id, "/login-game?err=2001", 200, true},
      {Host::Id, "/captcha?u=nobody", 404, true},
      {Host::Id, "/play-game?_svid=1&mode=keep&checkAgree=True", 200, false},
      {Host::Id, "/game/1/config.xml", 200, false},
      {Host::Id, "/game/1/play?key=none", 403, true},
      {Host::Id, "/no/such/page", 404, false},
      {Host::Id, "/sso-return?result=2001", 301, false},
      {Host::Id, "/sso-return?result=https://elsewhere.example/", 400, true},
      {Host::Id, "/sso-return?result=succ&ticket=none", 400, true},
      {Host::Sso, "/alogin/error?refused=apikey", 200, true},
      {Host::Sso, "/alogin", 404, false},  // only posted
  };
  for (const auto& expected : answers) {
    SCOPED_TRACE(expected.path);
    const QString host =
        expected.host == Host::Id ? service.sandboxIdHost() : service.sandboxSsoHost();
    const httplib::Result answer = UnfollowedGet(host, expected.path);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, expected.status);
    EXPECT_EQ(answer->get_header_value("X-Publisher-Sandbox"), "1");
    if (expected.isPage) {
      EXPECT_NE(answer->body.find(kSandboxNotice), std::string::npos);
    }
    // Redirects stay on the sandbox's own hosts, whatever the request said: relative to the
    // host that answered, or naming one of the two.
    const QString location = QString::fromStdString(answer->get_header_value("Location"));
    // A Location starting with two slashes names another host, so it does not count as relative.
    // The full addresses are compared with their closing slash, because without it port 1234 would
    // also match 12345.
    if (!location.isEmpty()) {
      EXPECT_TRUE((location.startsWith(u'/') && !location.startsWith(QStringLiteral("//"))) ||
                  location.startsWith(IdAddress(service, QStringLiteral("/"))) ||
                  location.startsWith(SsoAddress(service, QStringLiteral("/"))))
          << location.toStdString();
    }
  }
}

}  // namespace
}  // namespace vintra::service::test
