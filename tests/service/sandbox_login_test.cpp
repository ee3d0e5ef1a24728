/*
 * Runs the sandbox's login from the posted form through the redirects between the SSO host and the
 * ID host. The outcome is read from the last address reached, whose query holds mess=succ or an
 * err code, and from the cookies collected on the way. Failed logins are counted per account in
 * the store, and after three of them the captcha is demanded, so the order and number of attempts
 * within a test matter. Further tests alter single parts of the request and restart the service on
 * the same data.
 */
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

// Starts with one account that has no failed logins. Tests that compare failedLogins or expect a
// captcha rely on that zero.
class SandboxLoginTest : public testing::Test {
 protected:
  SandboxLoginTest() { service_.addSandboxAccount(kName, kPassword); }

  // Builds the full address a login is expected to end on, so the comparison covers the host and
  // path as well as the query.
  QString endedWith(const QString& query) const {
    return IdAddress(service_, QStringLiteral("/login-game?") + query);
  }
  // Reads the account from the store on every call, because the captcha text and the failure count
  // change between attempts. The account must exist, as the result is dereferenced unchecked.
  SandboxAccount account() { return *service_.store().sandboxAccount(kName); }

  ScopedOsServices os_;
  QTemporaryDir data_;
  RunningService service_{data_.path(), QString(), /*publisherSandbox=*/true};
};

// The name is typed as Player01, while the user cookie and the session hold player01.
TEST_F(SandboxLoginTest, RightPasswordEndsOnTheIdHostWithTheCookiesOfBothHosts) {
  const SandboxLoginReply reply = LogInToSandbox(service_, QStringLiteral("Player01"), kPassword);

  EXPECT_EQ(reply.lastUrl, endedWith(QStringLiteral("mess=succ&sandbox=1")));
  // Stops the test here if a cookie is missing, since the lines below index into the list. The
  // order is fixed too: SSO cookie, session, user.
  ASSERT_EQ(reply.cookies.size(), 3) << reply.cookies.join(' ').toStdString();
  EXPECT_TRUE(reply.cookies[0].startsWith(QStringLiteral("__Secure-sandbox_sso=")));
  EXPECT_TRUE(reply.cookies[1].startsWith(QStringLiteral("__Host-sandbox_session=")));
  EXPECT_EQ(reply.cookies[2], QStringLiteral("sandbox_user=player01"));
  // Takes all that follows the first equals sign, so a value holding another one would stay whole.
  const QString token = reply.cookies[1].section(u'=', 1);
  EXPECT_EQ(service_.store().sandboxSessionUser(token), QStringLiteral("player01"));

  // The form is posted twice on the SSO host (the relative 307 keeps it), never to the ID host,
  // which the SSO host's 307 points at.
  service_.stop();
  // Read once the service has stopped, so no request can add to the log while it is searched.
  const std::string log = service_.accessLog();
  const char* const chain[] = {
      R"("method":"POST","path":"/alogin","status":307)",
      R"("method":"POST","path":"/alogin/check","status":307)",
      R"("method":"GET","path":"/sso-return","status":301)",
      R"("method":"GET","path":"/login-game","status":200)",
  };
  // Holds the position of the hop before. Each hop's first match must not lie ahead of it, which
  // checks the order of the chain and not just that every hop took place.
  std::size_t previous = 0;
  for (const char* hop : chain) {
    const std::size_t found = log.find(hop);
    ASSERT_NE(found, std::string::npos) << hop << "\n" << log;
    EXPECT_LE(previous, found) << hop;
    previous = found;
  }
}

// The names cover letters outside Latin-1, both kinds of quotes, and the separators of cookies and
// queries. Sent raw, the last one would split into several cookie or form fields.
TEST_F(SandboxLoginTest, NamesOfAnyCharactersLogInAndTravelEncodedInTheUserCookie) {
  for (const QString& name : {QStringLiteral("Ng\u01B0\u1EDDi Ch\u01A1i"), QStringLiteral("a'b\"c"),
                              QStringLiteral("x; y=z&u=1")}) {
    SCOPED_TRACE(name.toStdString());
    service_.addSandboxAccount(name, kPassword);
    const SandboxLoginReply reply = LogInToSandbox(service_, name, kPassword);
    EXPECT_EQ(reply.lastUrl, endedWith(QStringLiteral("mess=succ&sandbox=1")));
    ASSERT_EQ(reply.cookies.size(), 3);
    // The name is lower-cased before it is encoded, so that the hex digits of the escapes stay in
    // capitals. For example, "x; y=z&u=1" travels as "x%3B%20y%3Dz%26u%3D1".
    EXPECT_EQ(reply.cookies[2], QStringLiteral("sandbox_user=") +
                                    QString::fromLatin1(QUrl::toPercentEncoding(name.toLower())));
  }
}

// Eight logins race on one counter. Exactly three may end as a wrong password and the other five
// must meet the captcha; a lost update would let a fourth one through as wrong.
TEST_F(SandboxLoginTest, WrongPasswordsAtTheSameTimeAreEachCounted) {
  constexpr int kAttempts = 8;
  // Sized up front so that each thread writes to its own element. Growing the vector from the
  // threads would be a data race.
  std::vector<QString> endings(kAttempts);
  std::vector<std::thread> attempts;
  for (int index = 0; index < kAttempts; ++index) {
    // The index is captured by value because the loop goes on changing it while the threads run.
    attempts.emplace_back([this, &endings, index] {
      endings[static_cast<std::size_t>(index)] =
          LogInToSandbox(service_, kName, QStringLiteral("wrong")).lastUrl;
    });
  }
  // All threads must be done before the endings are counted, and a std::thread destroyed while
  // joinable would end the program.
  for (std::thread& attempt : attempts) attempt.join();
  const QString wrong = endedWith(QStringLiteral("err=2001&sandbox=1"));
  const QString captcha = endedWith(QStringLiteral("err=2005&sandbox=1"));
  EXPECT_EQ(std::count(endings.begin(), endings.end(), wrong), 3);
  EXPECT_EQ(std::count(endings.begin(), endings.end(), captcha), kAttempts - 3);
}

// An unknown name gets the same ending as a wrong password, so the answer does not tell which
// names exist. The third case shows that the password keeps its case. Only two of the cases hit
// the same account, which stays below the three failures that bring the captcha.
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
  // The password is right here, but the count has reached three and no captcha is sent, so the
  // login is held back.
  EXPECT_EQ(LogInToSandbox(service_, kName, kPassword).lastUrl, captcha);

  const QString shown = account().captchaText;
  // A right password with a wrong captcha is refused as well, and it costs the player the text
  // shown so far.
  EXPECT_EQ(LogInToSandbox(service_, kName, kPassword, QStringLiteral("XXXXXX")).lastUrl, captcha);
  EXPECT_NE(account().captchaText, shown) << "a failed captcha shows a new text";

  // The other half: the captcha is right and the password wrong. It ends with err=2005 and not
  // 2001, as the captcha remains due.
  EXPECT_EQ(LogInToSandbox(service_, kName, QStringLiteral("wrong"), account().captchaText).lastUrl,
            captcha);

  // The text is fetched anew because the attempts before this one replaced it. It is sent in lower
  // case and must still be accepted.
  const SandboxLoginReply login =
      LogInToSandbox(service_, kName, kPassword, account().captchaText.toLower());
  EXPECT_EQ(login.lastUrl, endedWith(QStringLiteral("mess=succ&sandbox=1")));
  EXPECT_EQ(login.cookies.size(), 3);

  // The login reset the count: a wrong password is just wrong again.
  EXPECT_EQ(account().failedLogins, 0);
  EXPECT_EQ(LogInToSandbox(service_, kName, QStringLiteral("wrong")).lastUrl, wrong);
}

// The forms carry a wrong password on purpose: if a slip were let through to the password check,
// failedLogins would rise above 0 and the last line would fail.
TEST_F(SandboxLoginTest, EachSlipFromWhatTheLoginPageSendsIsRefusedWithoutALoginAttempt) {
  const TVintraIdHTTP::FormFields full = SandboxLoginForm(service_, kName, QStringLiteral("wrong"));
  const TVintraIdHTTP::FormFields withCaptcha =
      SandboxLoginForm(service_, kName, QStringLiteral("wrong"), QStringLiteral("AB12"));
  // Takes the form by value, so full and withCaptcha stay intact for the next case. A name that is
  // not in the form changes nothing, and such a case would post a good form.
  const auto changed = [](TVintraIdHTTP::FormFields form, const QString& name,
                          const QString& value) {
    for (auto& field : form) {
      if (field.first == name) field.second = value;
    }
    return form;
  };
  // One slip: the form to post, an optional change to the client's headers, and the name of the
  // field or header the error page must give as refused.
  struct Case {
    std::string label;
    TVintraIdHTTP::FormFields form;
    ClientChange client;
    QString refused;
  };
  std::vector<Case> cases;
  // Drops each field in turn and expects that very field to be named, so a field added to the form
  // later is covered without a new case.
  for (qsizetype index = 0; index < full.size(); ++index) {
    TVintraIdHTTP::FormFields form = full;
    form.removeAt(index);
    cases.push_back({"without " + full[index].first.toStdString(), form, {}, full[index].first});
  }
  const QString otherHost = QStringLiteral("127.0.0.1:1");
  const QString track = SandboxPublisherConfig(service_).track;
  cases.push_back({"u1 with another track",
                   changed(full, "u1", IdAddress(service_, "/server-game?track=x")),
                   {},
                   "u1"});
  // The real track is kept so that the host is the only thing wrong with this address.
  cases.push_back({"fp on another host",
                   changed(full, "fp", "https://" + otherHost + "/login-game?track=" + track),
                   {},
                   "fp"});
  cases.push_back({"another apikey",
                   changed(full, "apikey", "0123456789abcdef0123456789abcdef"),
                   {},
                   "apikey"});
  cases.push_back({"pid 566", changed(full, "pid", "566"), {}, "pid"});
  cases.push_back({"another button", changed(full, "sendbtn", "Login"), {}, "sendbtn"});
  // This starts from the form with a captcha, because the plain one has no token to replace.
  cases.push_back({"another captcha token",
                   changed(withCaptcha, "token", "fedcba9876543210fedcba9876543210"),
                   {},
                   "token"});
  // The captcha text and its token must come together. This case and the next send one of them
  // alone and expect the absent one to be named.
  cases.push_back({"captcha without token",
                   full + TVintraIdHTTP::FormFields{{"imgcode", "AB12"}},
                   {},
                   "token"});
  cases.push_back(
      {"token without captcha",
       full + TVintraIdHTTP::FormFields{{"token", SandboxPublisherConfig(service_).captchaToken}},
       {},
       "imgcode"});
  cases.push_back({"another Origin", full,
                   [&](TVintraIdHTTP& c) { c.SetHeader("Origin", "https://" + otherHost); },
                   "Origin"});
  cases.push_back(
      {"no Referer", full, [](TVintraIdHTTP& c) { c.ClearHeader("Referer"); }, "Referer"});
  cases.push_back({"another User-Agent", full,
                   [](TVintraIdHTTP& c) { c.SetHeader("User-Agent", "Vintra/1.0"); },
                   "User-Agent"});

  for (const Case& slip : cases) {
    SCOPED_TRACE(slip.label);
    const SandboxLoginReply reply = PostSandboxLogin(service_, slip.form, slip.client);
    // The error page is on the SSO host, so a refused form never reaches the ID host and no cookie
    // is set.
    EXPECT_EQ(reply.lastUrl, SsoAddress(service_, "/alogin/error?refused=" + slip.refused));
    EXPECT_TRUE(reply.cookies.isEmpty());
  }
  EXPECT_EQ(account().failedLogins, 0) << "no request above was a login attempt";
}

TEST_F(SandboxLoginTest, TheIdHostRefusesAPostedFormAndAFormTypeWithoutABody) {
  const SandboxLoginReply login = LogInToSandbox(service_, kName, kPassword);
  ASSERT_EQ(login.cookies.size(), 3);
  // The value of the SSO cookie serves as the ticket, which allows /sso-return to be called
  // directly without another login.
  const std::string ticket = login.cookies[0].section(u'=', 1).toStdString();
  const std::string back = "/sso-return?result=succ&ticket=" + ticket;

  // The plain GET comes first to show that the ticket is good. The next request differs only in
  // its Content-Type, so the 400 must come from that header.
  EXPECT_EQ(UnfollowedGet(service_.sandboxIdHost(), back)->status, 301);
  EXPECT_EQ(UnfollowedGet(service_.sandboxIdHost(), back,
                          {{"Content-Type", "application/x-www-form-urlencoded"}})
                ->status,
            400);

  // The port is taken out of the host setting by parsing it as an address, because SSLClient wants
  // host and port apart.
  httplib::SSLClient client("127.0.0.1", QUrl("https://" + service_.sandboxIdHost()).port());
  client.enable_server_certificate_verification(false);
  const httplib::Result posted =
      client.Post(back.c_str(), "u=player01&p=right-pass", "application/x-www-form-urlencoded");
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->status, 405);
  // The refused post must not set cookies, although its ticket is one that a GET accepts.
  EXPECT_EQ(posted->get_header_value("Set-Cookie"), "");
}

// The first service lives in an inner scope and is gone before the second one opens the same
// directory, so all that the second knows has come from disk.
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
    // These two failures follow a login that reset the count, so it stands at 2 when the service
    // ends. If the restart lost it, the right password at the end would log in instead of meeting
    // the captcha.
    LogInToSandbox(service, kName, QStringLiteral("wrong"));
    LogInToSandbox(service, kName, QStringLiteral("wrong"));
  }
  RunningService service(data.path(), QString(), /*publisherSandbox=*/true);
  // The cookies date from before the restart, so a ret of 1 shows that the session was kept.
  EXPECT_EQ(RequestGameKey(service, QStringLiteral("7"), cookies)["ret"], 1);
  EXPECT_EQ(RequestGameKey(service, QStringLiteral("8"), cookies)["ret"], 9);
  // The third wrong password since the login, then the captcha.
  EXPECT_TRUE(LogInToSandbox(service, kName, QStringLiteral("wrong")).lastUrl.contains("err=2001"));
  EXPECT_TRUE(LogInToSandbox(service, kName, kPassword).lastUrl.contains("err=2005"));
}

}  // namespace
}  // namespace vintra::service::test
