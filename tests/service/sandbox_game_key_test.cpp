/*
 * Drives the sandbox ID host over HTTP to check how a logged-in session obtains game keys and what
 * those keys open. The fixture starts a sandbox service with one account and two servers, then
 * logs in once, and the tests replay those login cookies in /play-game requests. A granted key is
 * followed from the JSON answer into the store and on to the play page. Refusals are compared by
 * their ret code, and the last test parses the config.xml of a server.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "service/running_service.h"
#include "service/sandbox_client.h"
#include "support/fake_os_services.h"

namespace vintra::service::test {
namespace {

// Each test gets a fresh service, so keys and sessions do not carry over. The account and the
// servers must exist before the login that fills cookies_, because the tests only replay those
// cookies and never log in again.
class SandboxGameKeyTest : public testing::Test {
 protected:
  SandboxGameKeyTest() {
    service_.addSandboxAccount(QStringLiteral("player01"), QStringLiteral("pass"));
    // The angle brackets, the ampersand and the accented letters need escaping and a right charset
    // in XML. The config test compares this same text after parsing.
    service_.addServer(QStringLiteral("12"), QStringLiteral("M\u00E1y ch\u1EE7 <12> & co"));
    // Server 13 exists but is in maintenance, which gives ret 9, where an unknown id such as 99
    // gives 0.
    service_.addServer(QStringLiteral("13"), QStringLiteral("Thirteen"), /*maintenance=*/true);
    cookies_ = LogInToSandbox(service_, QStringLiteral("player01"), QStringLiteral("pass")).cookies;
  }

  // The order of these members matters: the OS services stand in before the service starts, and
  // data_ must exist before its path is passed to service_. Destruction runs the other way, so the
  // service ends before its directory is removed.
  ScopedOsServices os_;
  QTemporaryDir data_;
  RunningService service_{data_.path(), QString(), /*publisherSandbox=*/true};
  QStringList cookies_;
};

// Both requests send the same cookies and server, so a differing key shows that a key is made per
// request and not per session.
TEST_F(SandboxGameKeyTest, AKnownSessionGetsANewRememberedKeyOnTheIdHostEachTime) {
  const Json first = RequestGameKey(service_, QStringLiteral("12"), cookies_);
  const Json second = RequestGameKey(service_, QStringLiteral("12"), cookies_);

  ASSERT_EQ(first["ret"], 1) << first.dump();
  const QString url = QString::fromStdString(first["url"].get<std::string>());
  EXPECT_TRUE(url.startsWith(IdAddress(service_, QStringLiteral("/game/12/play?"))))
      << url.toStdString();
  const QString key = GameKeyOf(first);
  EXPECT_EQ(key.size(), 32);
  EXPECT_NE(GameKeyOf(second), key);
  // The stored record ties the key to the user and the server, which is what the page requests
  // below depend on.
  EXPECT_EQ(service_.store().sandboxGameKey(key),
            (SandboxGameKey{key, QStringLiteral("player01"), QStringLiteral("12")}));

  // The address opens a page for that key and server only.
  const httplib::Result page =
      UnfollowedGet(service_.sandboxIdHost(), "/game/12/play?key=" + key.toStdString());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("player01"), std::string::npos);
  // Server 13 gets 403 for a key issued for 12, the same answer as a key that was never issued.
  EXPECT_EQ(
      UnfollowedGet(service_.sandboxIdHost(), "/game/13/play?key=" + key.toStdString())->status,
      403);
  EXPECT_EQ(UnfollowedGet(service_.sandboxIdHost(), "/game/12/play?key=0")->status, 403);
}

TEST_F(SandboxGameKeyTest, EachRefusalHasItsCode) {
  // The session cookie alone decides who is asking: without a known one the answer is -3, even
  // when the SSO cookie or the user name is sent. The last three cases carry good cookies, so
  // their codes come from the server id.
  const struct {
    const char* label;
    const char* server;
    QStringList cookies;
    int ret;
  } cases[] = {
      {"no cookies", "12", {}, -3},
      {"unknown session", "12", {"__Host-sandbox_session=00000000000000000000000000000000"}, -3},
      {"only the SSO host's session", "12", {cookies_[0]}, -3},
      {"only the user cookie", "12", {"sandbox_user=player01"}, -3},
      {"server in maintenance", "13", cookies_, 9},
      {"unknown server", "99", cookies_, 0},
      {"empty server id", "", cookies_, 0},
  };
  for (const auto& request : cases) {
    SCOPED_TRACE(request.label);
    const Json answer = RequestGameKey(service_, QLatin1String(request.server), request.cookies);
    EXPECT_EQ(answer["ret"], request.ret) << answer.dump();
    // A refusal must not carry an address, since a caller could read a key from it.
    EXPECT_FALSE(answer.contains("url"));
  }
}

// Every case changes one header of an otherwise good request, so the name in msg can only be that
// of the changed header.
TEST_F(SandboxGameKeyTest, EachSlipFromWhatTheServerGamePageSendsIsRefused) {
  // The page's origin is plain http, so the https address of the same host counts as a different
  // Origin.
  const QString pageOrigin = QStringLiteral("http://") + service_.sandboxIdHost();
  const struct {
    const char* label;
    ClientChange change;
    const char* refused;
  } cases[] = {
      {"an https Origin", [&](TVintraIdHTTP& c) { c.SetHeader("Origin", IdAddress(service_, "")); },
       "Origin"},
      {"another Referer", [&](TVintraIdHTTP& c) { c.SetHeader("Referer", pageOrigin + "/"); },
       "Referer"},
      {"another User-Agent", [](TVintraIdHTTP& c) { c.SetHeader("User-Agent", "Vintra/1.0"); },
       "User-Agent"},
      {"no X-Requested-With", [](TVintraIdHTTP& c) { c.ClearHeader("X-Requested-With"); },
       "X-Requested-With"},
      // "identity" keeps the answer readable; any Accept-Encoding at all is refused.
      {"an Accept-Encoding", [](TVintraIdHTTP& c) { c.SetHeader("Accept-Encoding", "identity"); },
       "Accept-Encoding"},
  };
  for (const auto& slip : cases) {
    SCOPED_TRACE(slip.label);
    const Json answer = RequestGameKey(service_, QStringLiteral("12"), cookies_, slip.change);
    EXPECT_EQ(answer["ret"], -1) << answer.dump();
    EXPECT_EQ(answer["msg"], std::string("Refused: ") + slip.refused);
  }
  // The unchanged request still succeeds, which shows that the refusals above came from the
  // changed headers and not from the session.
  EXPECT_EQ(RequestGameKey(service_, QStringLiteral("12"), cookies_)["ret"], 1);

  // The query's fixed values are checked first, before any header.
  for (const char* query : {"_svid=12&checkAgree=True", "_svid=12&mode=keep&checkAgree=true"}) {
    // The first query lacks mode and the second writes true in lower case, so a value is matched
    // with its case.
    SCOPED_TRACE(query);
    const httplib::Result answer =
        UnfollowedGet(service_.sandboxIdHost(), std::string("/play-game?") + query);
    ASSERT_TRUE(answer);
    EXPECT_EQ(ParseJson(answer->body)["ret"], -1) << answer->body;
  }
}

TEST_F(SandboxGameKeyTest, AServersConfigIsAWellFormedDocumentNamingIt) {
  const httplib::Result config = UnfollowedGet(service_.sandboxIdHost(), "/game/12/config.xml");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->status, 200);
  EXPECT_EQ(config->get_header_value("Content-Type"), "application/xml; charset=utf-8");

  QXmlStreamReader reader(QByteArray::fromStdString(config->body));
  QString serverId;
  QString serverName;
  // The loop reads to the end even after the server element is found, because hasError covers only
  // what has been parsed. Damage after that element would otherwise go unseen.
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement &&
        reader.name() == QLatin1String("server")) {
      serverId = reader.attributes().value(QLatin1String("id")).toString();
      serverName = reader.attributes().value(QLatin1String("name")).toString();
    }
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << config->body;
  EXPECT_EQ(serverId, QStringLiteral("12"));
  EXPECT_EQ(serverName, QStringLiteral("M\u00E1y ch\u1EE7 <12> & co"));

  EXPECT_EQ(UnfollowedGet(service_.sandboxIdHost(), "/game/99/config.xml")->status, 404);
}

}  // namespace
}  // namespace vintra::service::test
