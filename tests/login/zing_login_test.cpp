/*
 * Runs TZingManager::LoginZing against test hosts that answer the login POST as each test scripts
 * them. A test sets where the answer redirects and which cookies it carries, then compares the
 * returned outcome: the result, which follows the mess and err values of the final address, plus
 * the lower-cased name and the cookies. Tests of saving also look at the account file and at what
 * the fake service received, the two traces a saved login leaves.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QUrlQuery>

#include "base/process_settings.h"
#include "login/login_fixture.h"
#include "login/zing_manager.h"
#include "storage/account_config.h"
#include "storage/data_paths.h"
#include "support/fake_vintra_service.h"
#include "support/https_test_server.h"
#include "support/logged_entries.h"

namespace vintra {
namespace {

class ZingLoginTest : public LoginFixture {
 protected:
  // Takes the name already lower-cased: a login typed as "Player01" is saved under "player01", and
  // the path is built from exactly the text passed in.
  QString accountFile(const QString& name) const {
    return AccountFilePath(EncodedAccountName(name));
  }

  FakeVintraService service_;
};

TEST_F(ZingLoginTest, PostsTheLoginFormWithThePublisherHeaders) {
  hosts_.redirectLoginTo("/login-game?mess=succ", {"zsid=s1"});
  ASSERT_EQ(TZingManager::LoginZing("Player01", "p&ss word", "", false).result,
            TZingAPIResult::Success);

  const std::vector<RecordedRequest> posts = hosts_.sso.requests();
  // The redirect leads to the id host, so following it adds nothing to the sso host's list; a
  // second entry here would mean the password was posted twice.
  ASSERT_EQ(posts.size(), 1u);
  const RecordedRequest& post = posts.front();
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.target, "/alogin");
  const std::string idOrigin = "https://" + hosts_.config.idHost.toStdString();
  EXPECT_EQ(post.headers.find("Origin")->second, idOrigin);
  EXPECT_EQ(post.headers.find("Referer")->second, idOrigin + "/login-game");
  EXPECT_EQ(post.headers.find("User-Agent")->second, ZingUserAgent().toStdString());
  EXPECT_EQ(post.headers.find("Content-Type")->second, "application/x-www-form-urlencoded");

  // Form encoding may write a space as '+', which QUrlQuery leaves alone, so it is turned back
  // before parsing. A real plus sign would arrive as %2B and is not touched.
  const QUrlQuery form(QString::fromStdString(post.body).replace(u'+', u' '));
  QStringList names;
  for (const auto& item : form.queryItems(QUrl::FullyDecoded)) names.append(item.first);
  // Compared as a list, so a missing, repeated or reordered field fails. An unescaped '&' in the
  // password would also show up here, as an extra field named "ss word".
  EXPECT_EQ(names, QStringList({"u", "p", "u1", "fp", "apikey", "pid", "sendbtn"}));
  EXPECT_EQ(form.queryItemValue("u", QUrl::FullyDecoded), "player01");
  EXPECT_EQ(form.queryItemValue("p", QUrl::FullyDecoded), "p&ss word");
  EXPECT_EQ(form.queryItemValue("apikey"), PublisherTestHosts::kApiKey);
}

TEST_F(ZingLoginTest, SuccessKeepsTheLowerCasedNameAndEveryCookieInOrder) {
  hosts_.redirectLoginTo("/login-game?uid=9&mess=succ", {"zsid=s1", "zuid=u2", "zlang=vi"});
  // The capital Ä checks that lower-casing reaches beyond ASCII: "PlayerÄ01" has to become
  // "playerä01".
  const ZingLoginOutcome outcome = TZingManager::LoginZing("PlayerÄ01", "pw", "", false);
  EXPECT_EQ(outcome.result, TZingAPIResult::Success);
  EXPECT_EQ(outcome.login, (ZingLogin{"playerä01", {"zsid=s1", "zuid=u2", "zlang=vi"}}));
  EXPECT_EQ(ZingUsername, "before") << "the caller applies the login on the UI thread";
  const QString lastAddress = hosts_.id.url("/login-game?uid=9&mess=succ");
  EXPECT_TRUE(LoggedEntries().contains(lastAddress)) << JoinedLines(LoggedEntries());
}

TEST_F(ZingLoginTest, RefusalsGiveNoLoginAndSaveNothing) {
  // An err value outranks mess: err=2005 with mess=succ still asks for a captcha, and even an
  // empty err next to mess=succ prevents success. With neither of them present the result is
  // Unknown.
  const std::pair<const char*, TZingAPIResult> cases[] = {
      {"/login-game?err=2001", TZingAPIResult::WrongLogin},
      {"/login-game?err=2005&mess=succ", TZingAPIResult::CaptchaRequired},
      {"/login-game?err=9999", TZingAPIResult::Unknown},
      {"/login-game?mess=succ&err=", TZingAPIResult::Unknown},
      {"/login-game?uid=9", TZingAPIResult::Unknown},
  };
  for (const auto& [target, result] : cases) {
    hosts_.redirectLoginTo(target, {"zsid=s1"});
    // Save is true and each answer sets a cookie, so an empty login and a missing file can only
    // come from the refusal.
    const ZingLoginOutcome outcome = TZingManager::LoginZing("player01", "pw", "abcd", true);
    EXPECT_EQ(outcome.result, result) << target;
    EXPECT_EQ(outcome.login, ZingLogin{}) << target;
  }
  EXPECT_FALSE(QFile::exists(accountFile("player01")));
  EXPECT_TRUE(service_.envelopes("/api/zusername/add").empty());
}

TEST_F(ZingLoginTest, ExchangeThatStaysOnTheSsoHostAsksForACaptcha) {
  // The answer is a plain 200 page without a redirect, so no err value exists to read; ending on
  // the sso host is itself the sign that a captcha is wanted.
  hosts_.sso.on("POST", "/alogin", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<html>captcha</html>", "text/html");
  });
  EXPECT_EQ(TZingManager::LoginZing("player01", "pw", "", false).result,
            TZingAPIResult::CaptchaRequired);
}

TEST_F(ZingLoginTest, EmptyNameOrPasswordSendsNothing) {
  // The first entry spells out std::pair because the element type is deduced from it; the bare
  // braces after it would give the compiler no type.
  for (const auto& [name, password] : {std::pair{"", "pw"}, {"player01", ""}, {"", ""}}) {
    EXPECT_EQ(TZingManager::LoginZing(name, password, "", true).result, TZingAPIResult::EmptyLogin);
  }
  EXPECT_TRUE(hosts_.sso.requests().empty());
}

TEST_F(ZingLoginTest, NoPublisherIsAConnectionFailure) {
  PublisherConfig closed = hosts_.config;
  // Only the sso address changes, to a port nobody listens on. The refused connection has to come
  // back as a result, not as an exception.
  closed.ssoHost = QStringLiteral("127.0.0.1:%1").arg(ClosedLoopbackPort());
  const ScopedPublisherConfig scoped(closed);
  EXPECT_EQ(TZingManager::LoginZing("player01", "pw", "", true).result,
            TZingAPIResult::ConnectionFail);
}

TEST_F(ZingLoginTest, SaveKeepsTheCookiesInTheAccountFileAndReportsTheAccount) {
  hosts_.redirectLoginTo("/login-game?mess=succ", {"zsid=s1", "zuid=u2"});
  ASSERT_EQ(TZingManager::LoginZing("Player01", "pw", "", true).result, TZingAPIResult::Success);

  ASSERT_TRUE(QFile::exists(accountFile("player01")));
  // Drops the accounts held in memory, so that Load has to take the cookies from the file and
  // cannot return the object the login left behind.
  TResourceManager::Instance().ToolConfig()->ClearAccounts();
  const auto saved = TAccountConfig::Load("player01");
  EXPECT_EQ(saved->Cookies(), QStringList({"zsid=s1", "zuid=u2"}));
  EXPECT_EQ(saved->Username(), "player01");

  const std::vector<Json> added = service_.envelopes("/api/zusername/add");
  // One login gives exactly one report, under the lower-cased name.
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added.front()["z_acc"], "player01");
}

TEST_F(ZingLoginTest, WithoutSaveNothingIsWrittenOrReported) {
  hosts_.redirectLoginTo("/login-game?mess=succ", {"zsid=s1"});
  const ZingLoginOutcome outcome = TZingManager::LoginZing("player01", "pw", "", false);
  ASSERT_EQ(outcome.result, TZingAPIResult::Success);
  EXPECT_EQ(outcome.login.cookies, QStringList{"zsid=s1"});
  EXPECT_FALSE(QFile::exists(accountFile("player01")));
  EXPECT_TRUE(service_.envelopes("/api/zusername/add").empty());
}

}  // namespace
}  // namespace vintra
