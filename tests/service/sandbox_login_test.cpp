#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <thread>

#include "service/running_service.h"
#include "service/sandbox_client.h"
#include "support/fake_os_services.h"

namespace vintra::service::test {
namespace {

constexpr char kName[] = "player01";
constexpr char kPassword[] = "right-pass";

class SandboxLoginTest : public testing::Test {
 protected:
  SandboxLoginTest() { service_.addSandboxAccount(kName, kPassword); }

  QString endedWith(const QString& query) const {
    return IdAddress(service_, QStringLiteral("/login-game?") + query);
  }
  SandboxAccount account() { return *service_.store().sandboxAccount(kName); }

  ScopedOsServices os_;
  QTemporaryDir data_;
  RunningService service_{data_.path(), QString(), /*publisherSandbox=*/true};
};

TEST_F(SandboxLoginTest, RightPasswordEndsOnTheIdHostWithTheSessionCookies) {
  const SandboxLoginReply reply = LogInToSandbox(service_, QStringLiteral("Player01"), kPassword);

  EXPECT_EQ(reply.lastUrl, endedWith(QStringLiteral("mess=succ&sandbox=1")));
  ASSERT_EQ(reply.cookies.size(), 2) << reply.cookies.join(' ').toStdString();
  EXPECT_TRUE(reply.cookies[0].startsWith(QStringLiteral("sandbox_session=")));
  EXPECT_EQ(reply.cookies[1], QStringLiteral("sandbox_user=player01"));
  const QString token = reply.cookies[0].section(u'=', 1);
  EXPECT_EQ(service_.store().sandboxSessionUser(token), QStringLiteral("player01"));

  // Two hops: the SSO host, its intermediate step, then the ID host.
  service_.stop();
  const std::string log = service_.accessLog();
  const auto post = log.find("\"path\":\"/alogin\",\"status\":302");
  const auto hop = log.find("\"path\":\"/alogin/continue\",\"status\":302");
  const auto end = log.find("\"path\":\"/login-game\",\"status\":200");
  ASSERT_NE(end, std::string::npos) << log;
  EXPECT_LT(post, hop);
  EXPECT_LT(hop, end);
}

TEST_F(SandboxLoginTest, NamesOfAnyCharactersLogInAndTravelEncodedInTheUserCookie) {
  for (const QString& name : {QStringLiteral("Ng\u01B0\u1EDDi Ch\u01A1i"), QStringLiteral("a'b\"c"),
                              QStringLiteral("x; y=z&u=1")}) {
    SCOPED_TRACE(name.toStdString());
    service_.addSandboxAccount(name, kPassword);
    const SandboxLoginReply reply = LogInToSandbox(service_, name, kPassword);
    EXPECT_EQ(reply.lastUrl, endedWith(QStringLiteral("mess=succ&sandbox=1")));
    ASSERT_EQ(reply.cookies.size(), 2);
    EXPECT_EQ(reply.cookies[1], QStringLiteral("sandbox_user=") +
                                    QString::fromLatin1(QUrl::toPercentEncoding(name.toLower())));
  }
}

TEST_F(SandboxLoginTest, WrongPasswordsAtTheSameTimeAreEachCounted) {
  constexpr int kAttempts = 8;
  std::vector<QString> endings(kAttempts);
  std::vector<std::thread> attempts;
  for (int index = 0; index < kAttempts; ++index) {
    attempts.emplace_back([this, &endings, index] {
      endings[static_cast<std::size_t>(index)] =
          LogInToSandbox(service_, kName, QStringLiteral("wrong")).lastUrl;
    });
  }
  for (std::thread& attempt : attempts) attempt.join();
  const QString wrong = endedWith(QStringLiteral("err=2001&sandbox=1"));
  const QString captcha = endedWith(QStringLiteral("err=2005&sandbox=1"));
  EXPECT_EQ(std::count(endings.begin(), endings.end(), wrong), 3);
  EXPECT_EQ(std::count(endings.begin(), endings.end(), captcha), kAttempts - 3);
}

TEST_F(SandboxLoginTest, WrongPasswordAndUnknownUserEndWithErr2001AndNoCookies) {
  const struct {
    const char* name;
    const char* password;
  } cases[] = {{kName, "wrong"}, {"nobody", kPassword}, {"PLAYER01", "Right-Pass"}};
  for (const auto& attempt : cases) {
    SCOPED_TRACE(std::string(attempt.name) + "/" + attempt.password);
    const SandboxLoginReply reply = LogInToSandbox(service_, attempt.name, attempt.password);
    EXPECT_EQ(reply.lastUrl, endedWith(QStringLiteral("err=2001&sandbox=1")));
    EXPECT_TRUE(reply.cookies.isEmpty());
  }
}

TEST_F(SandboxLoginTest, ThreeWrongPasswordsAskForTheCaptchaUntilBothAreRight) {
  const QString wrong = endedWith(QStringLiteral("err=2001&sandbox=1"));
  const QString captcha = endedWith(QStringLiteral("err=2005&sandbox=1"));
  for (int attempt = 0; attempt < 3; ++attempt) {
    EXPECT_EQ(LogInToSandbox(service_, kName, QStringLiteral("wrong")).lastUrl, wrong);
  }
  EXPECT_EQ(LogInToSandbox(service_, kName, kPassword).lastUrl, captcha);

  const QString shown = account().captchaText;
  EXPECT_EQ(LogInToSandbox(service_, kName, kPassword, QStringLiteral("XXXXXX")).lastUrl, captcha);
  EXPECT_NE(account().captchaText, shown) << "a failed captcha shows a new text";

  EXPECT_EQ(LogInToSandbox(service_, kName, QStringLiteral("wrong"), account().captchaText).lastUrl,
            captcha);

  const SandboxLoginReply login =
      LogInToSandbox(service_, kName, kPassword, account().captchaText.toLower());
  EXPECT_EQ(login.lastUrl, endedWith(QStringLiteral("mess=succ&sandbox=1")));
  EXPECT_EQ(login.cookies.size(), 2);

  // The login reset the count: a wrong password is just wrong again.
  EXPECT_EQ(account().failedLogins, 0);
  EXPECT_EQ(LogInToSandbox(service_, kName, QStringLiteral("wrong")).lastUrl, wrong);
}

TEST_F(SandboxLoginTest, IncompleteFormsEndOnTheSsoHostWithoutCheckingAnything) {
  const TVintraIdHTTP::FormFields full = SandboxLoginForm(service_, kName, QStringLiteral("wrong"));
  std::vector<std::pair<std::string, TVintraIdHTTP::FormFields>> forms;
  for (qsizetype index = 0; index < full.size(); ++index) {
    TVintraIdHTTP::FormFields form = full;
    form.removeAt(index);
    forms.emplace_back("without " + full[index].first.toStdString(), form);
  }
  TVintraIdHTTP::FormFields otherProduct = full;
  otherProduct[5].second = QStringLiteral("566");
  forms.emplace_back("pid 566", otherProduct);
  forms.emplace_back("captcha without token",
                     full + TVintraIdHTTP::FormFields{{"imgcode", "AB12"}});
  forms.emplace_back(
      "token without captcha",
      full + TVintraIdHTTP::FormFields{{"token", "0123456789abcdef0123456789abcdef"}});

  for (const auto& [label, form] : forms) {
    SCOPED_TRACE(label);
    const SandboxLoginReply reply = PostSandboxLogin(service_, form);
    EXPECT_EQ(reply.lastUrl, SsoAddress(service_, QStringLiteral("/alogin/error")));
    EXPECT_FALSE(reply.lastUrl.contains(QStringLiteral("err=")));
    EXPECT_TRUE(reply.cookies.isEmpty());
  }
  EXPECT_EQ(account().failedLogins, 0) << "no form above was a login attempt";
}

TEST(SandboxRestartTest, AccountsCountersSessionsAndMaintenanceOutliveARestart) {
  ScopedOsServices os;
  QTemporaryDir data;
  QStringList cookies;
  {
    RunningService service(data.path(), QString(), /*publisherSandbox=*/true);
    service.addSandboxAccount(kName, kPassword);
    service.addServer(QStringLiteral("7"), QStringLiteral("Seven"));
    service.addServer(QStringLiteral("8"), QStringLiteral("Eight"), /*maintenance=*/true);
    cookies = LogInToSandbox(service, kName, kPassword).cookies;
    LogInToSandbox(service, kName, QStringLiteral("wrong"));
    LogInToSandbox(service, kName, QStringLiteral("wrong"));
  }
  RunningService service(data.path(), QString(), /*publisherSandbox=*/true);
  EXPECT_EQ(RequestGameKey(service, QStringLiteral("7"), cookies)["ret"], 1);
  EXPECT_EQ(RequestGameKey(service, QStringLiteral("8"), cookies)["ret"], 9);
  // The third wrong password since the login, then the captcha.
  EXPECT_TRUE(LogInToSandbox(service, kName, QStringLiteral("wrong")).lastUrl.contains("err=2001"));
  EXPECT_TRUE(LogInToSandbox(service, kName, kPassword).lastUrl.contains("err=2005"));
}

}  // namespace
}  // namespace vintra::service::test
