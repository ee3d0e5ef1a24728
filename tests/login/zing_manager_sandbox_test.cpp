/*
 * Drives LoginZing and GetGameKey through whole https exchanges with a running service that plays
 * the publisher, and compares the outcomes with what the service's own store recorded. The cookies
 * a login returns are handed on to GetGameKey, which needs them to be recognised. The service
 * keeps state between calls: wrong passwords add up per account and a wrong captcha replaces the
 * expected text, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "login/publisher_test_hosts.h"
#include "login/zing_manager.h"
#include "remote/remote_resource_manager.h"
#include "service/running_service.h"
#include "service/sandbox_client.h"
#include "service/service_client.h"
#include "service/storage/service_store.h"
#include "storage/account_config.h"
#include "storage/data_paths.h"
#include "storage/resource_manager.h"
#include "support/fake_os_services.h"
#include "support/logged_entries.h"

namespace vintra {
namespace {

using service::test::RunningService;

constexpr char kName[] = "player01";
constexpr char kPassword[] = "right-pass";
constexpr char kWrongPassword[] = "wrong-pass";
// Never a captcha text: those leave out the letter O.
constexpr char kWrongCaptcha[] = "WRONG";
constexpr char kServer[] = "12";
constexpr char kServerInMaintenance[] = "13";

// The login client against vintra-service's publisher sandbox: the service runs on a temporary
// data folder and pins its certificate for the sandbox's two hosts, and the publisher values point
// at those hosts. The login values start as an earlier login left them, so a test sees what an
// exchange changed; the remote service's session is this device's, so saved accounts reach the
// service's list.
class ZingManagerSandboxTest : public testing::Test {
 protected:
  // The members are ready when this body runs, so the service can take accounts and servers. The
  // accounts and the session live in process-wide instances, which is why they are set here and
  // put back in the destructor.
  ZingManagerSandboxTest() {
    service_.addSandboxAccount(kName, kPassword);
    service_.addServer(kServer, QStringLiteral("Server 12"));
    service_.addServer(kServerInMaintenance, QStringLiteral("Server 13"), /*maintenance=*/true);
    TResourceManager::Instance().ToolConfig()->ClearAccounts();
    TRemoteResourceManager::Instance().SetSession({deviceKey_, {}, {}, 20});
  }
  // Runs before the members are destroyed, so previousSession_ can still be read. Without the
  // reset, the next test in the process would start with this device key and these accounts.
  ~ZingManagerSandboxTest() override {
    TResourceManager::Instance().ToolConfig()->ClearAccounts();
    TRemoteResourceManager::Instance().SetSession(previousSession_);
  }

  // The text the account's captcha picture shows now.
  QString currentCaptcha() { return service_.store().sandboxAccount(kName)->captchaText; }
  QString idAddress(const QString& pathAndQuery) const {
    return QStringLiteral("https://") + service_.sandboxIdHost() + pathAndQuery;
  }
  // Each attempt is a real login without a captcha. After three the sandbox demands one, so a
  // higher count would fail the assertion inside. ASSERT_EQ in a helper leaves only the helper;
  // the calling test goes on.
  void enterWrongPasswords(int count) {
    for (int attempt = 0; attempt < count; ++attempt) {
      ASSERT_EQ(TZingManager::LoginZing(kName, kWrongPassword, "", false).result,
                TZingAPIResult::WrongLogin);
    }
  }

  ScopedOsServices os_;
  QTemporaryDir data_;
  // Members are built from top to bottom: the service needs the folder above it, while publisher_
  // and deviceKey_ read from the service. Destruction runs the other way, so the service is gone
  // before its folder is removed. Keep this order.
  RunningService service_{data_.path(), QString(), /*publisherSandbox=*/true};
  ScopedPublisherConfig publisher_{service::test::SandboxPublisherConfig(service_)};
  // Read while the members are built, before the constructor body installs the test's session;
  // taken any later, it would save the wrong one.
  ServiceSession previousSession_ = TRemoteResourceManager::Instance().Session();
  QString deviceKey_ = service::test::KeyOfThisDevice(service_);
};

TEST_F(ZingManagerSandboxTest, SuccessKeepsTheSessionCookiesAndTheLowerCasedName) {
  const ZingLoginOutcome outcome = TZingManager::LoginZing("Player01", kPassword, "", false);
  ASSERT_EQ(outcome.result, TZingAPIResult::Success);

  EXPECT_EQ(outcome.login.username, kName);
  const QStringList& cookies = outcome.login.cookies;
  // Fatal, because the lines below index the list; the order of the three cookies is part of what
  // is checked.
  ASSERT_EQ(cookies.size(), 3) << cookies.join(u' ').toStdString();
  EXPECT_TRUE(cookies[0].startsWith("__Secure-sandbox_sso=")) << cookies[0].toStdString();
  ASSERT_TRUE(cookies[1].startsWith("__Host-sandbox_session=")) << cookies[1].toStdString();
  // Section 1 onwards is everything after the first '=', so a value containing '=' stays whole.
  // Looking it up in the store shows that the cookie is a session the service opened for this
  // user, not just text of the right shape.
  EXPECT_EQ(service_.store().sandboxSessionUser(cookies[1].section(u'=', 1)), kName);
  EXPECT_EQ(cookies[2], "sandbox_user=player01");
  const QString finalAddress = idAddress("/login-game?mess=succ&sandbox=1");
  EXPECT_TRUE(LoggedEntries().contains(finalAddress)) << JoinedLines(LoggedEntries());
}

// Says which captcha a case sends. The table holds this choice and not the text, because the
// current text is known only while the case runs.
enum class Captcha { None, Wrong, Current };

TEST_F(ZingManagerSandboxTest, EachLoginAttemptHasTheResultOfThePublishersRules) {
  struct Case {
    const char* label;
    const char* name;
    const char* password;
    int wrongPasswordsBefore;
    Captcha captcha;
    TZingAPIResult result;
  };
  // An unknown user gets the same result as a wrong password. Once three wrong passwords are
  // counted, CaptchaRequired replaces WrongLogin: even with the right captcha, a wrong password is
  // answered by asking for another one.
  const Case cases[] = {
      {"wrong password", kName, kWrongPassword, 0, Captcha::None, TZingAPIResult::WrongLogin},
      {"unknown user", "nobody", kPassword, 0, Captcha::None, TZingAPIResult::WrongLogin},
      {"after three wrong passwords", kName, kPassword, 3, Captcha::None,
       TZingAPIResult::CaptchaRequired},
      {"wrong captcha", kName, kPassword, 3, Captcha::Wrong, TZingAPIResult::CaptchaRequired},
      {"right captcha, wrong password", kName, kWrongPassword, 3, Captcha::Current,
       TZingAPIResult::CaptchaRequired},
      {"right password and captcha", kName, kPassword, 3, Captcha::Current,
       TZingAPIResult::Success},
  };
  for (const Case& attempt : cases) {
    SCOPED_TRACE(attempt.label);
    service_.addSandboxAccount(kName, kPassword);  // back to no wrong passwords
    enterWrongPasswords(attempt.wrongPasswordsBefore);
    // Read after the wrong passwords were sent, so that it is the text the sandbox expects for the
    // very next login.
    const QString captcha = attempt.captcha == Captcha::Current ? currentCaptcha()
                            : attempt.captcha == Captcha::Wrong ? QString(kWrongCaptcha)
                                                                : QString();

    const ZingLoginOutcome outcome =
        TZingManager::LoginZing(attempt.name, attempt.password, captcha, false);
    EXPECT_EQ(outcome.result, attempt.result);
    const bool loggedIn = attempt.result == TZingAPIResult::Success;
    // Refused logins must return neither a name nor cookies, whatever the exchange set on its way.
    EXPECT_EQ(outcome.login.username, loggedIn ? kName : "");
    EXPECT_EQ(outcome.login.cookies.size(), loggedIn ? 3 : 0);
  }
}

TEST_F(ZingManagerSandboxTest, AfterAWrongCaptchaOnlyTheNewlyShownTextLetsTheLoginThrough) {
  enterWrongPasswords(3);
  const QString shownFirst = currentCaptcha();
  ASSERT_EQ(TZingManager::LoginZing(kName, kPassword, kWrongCaptcha, false).result,
            TZingAPIResult::CaptchaRequired);
  // The wrong captcha must have changed the text. If it had not, the refusal of shownFirst below
  // would say nothing about outdated texts.
  ASSERT_NE(currentCaptcha(), shownFirst);
  EXPECT_EQ(TZingManager::LoginZing(kName, kPassword, shownFirst, false).result,
            TZingAPIResult::CaptchaRequired);
  // Asks the store once more instead of reusing a text read earlier, since sending shownFirst was
  // itself a wrong captcha and may have replaced the text again.
  EXPECT_EQ(TZingManager::LoginZing(kName, kPassword, currentCaptcha(), false).result,
            TZingAPIResult::Success);
}

TEST_F(ZingManagerSandboxTest, GameKeyAfterARealLoginIsOneTheSandboxHandedOut) {
  const ZingLoginOutcome login = TZingManager::LoginZing(kName, kPassword, "", false);
  ASSERT_EQ(login.result, TZingAPIResult::Success);
  // The cookies are the only link between the two calls; GetGameKey gets no name or password.
  const GameKeyOutcome gameKey = TZingManager::GetGameKey(kServer, login.login.cookies);
  ASSERT_EQ(gameKey.result, TZingAPIResult::Success);

  ASSERT_FALSE(gameKey.key.isEmpty());
  // The stored record ties the key to both the user and the server, so a key issued for another
  // account or server would not match.
  EXPECT_EQ(service_.store().sandboxGameKey(gameKey.key),
            (service::SandboxGameKey{gameKey.key, kName, kServer}));
}

TEST_F(ZingManagerSandboxTest, GameKeyRefusalsGiveNoKey) {
  const ZingLoginOutcome login = TZingManager::LoginZing(kName, kPassword, "", false);
  ASSERT_EQ(login.result, TZingAPIResult::Success);
  const QStringList loggedInCookies = login.login.cookies;
  // Each case spoils one thing. The first names a real account in sandbox_user but has an unknown
  // session, which is not enough. The other two use the cookies of a good login, so the refusal
  // comes from the server asked for: 13 is in maintenance and 99 was never added.
  const struct {
    const char* label;
    QStringList cookies;
    const char* server;
    TZingAPIResult result;
  } cases[] = {
      {"unknown cookies",
       {"__Host-sandbox_session=00000000000000000000000000000000", "sandbox_user=player01"},
       kServer,
       TZingAPIResult::WrongLogin},
      {"server in maintenance", loggedInCookies, kServerInMaintenance,
       TZingAPIResult::Maintainance},
      {"unknown server", loggedInCookies, "99", TZingAPIResult::Unknown},
  };
  for (const auto& request : cases) {
    SCOPED_TRACE(request.label);
    // Compares the whole outcome, so a refusal that still carried a key would fail.
    EXPECT_EQ(TZingManager::GetGameKey(request.server, request.cookies),
              (GameKeyOutcome{request.result, {}}));
  }
}

TEST_F(ZingManagerSandboxTest, SaveWritesTheAccountFileAndAddsTheAccountToTheServicesList) {
  const ZingLoginOutcome outcome = TZingManager::LoginZing("Player01", kPassword, "", true);
  ASSERT_EQ(outcome.result, TZingAPIResult::Success);

  ASSERT_TRUE(QFile::exists(AccountFilePath(EncodedAccountName(kName))));
  const QStringList cookies = outcome.login.cookies;
  // Forgets the account the login put in memory, so the cookies compared next must have been read
  // back from the file.
  TResourceManager::Instance().ToolConfig()->ClearAccounts();
  EXPECT_EQ(TAccountConfig::Load(kName)->Cookies(), cookies);
  // The list is asked for with the same device key the session uses, and shows "player01" although
  // "Player01" was typed.
  EXPECT_EQ(service::test::Texts(service::test::AccountList(service_, deviceKey_)),
            QStringList{kName});
}

TEST_F(ZingManagerSandboxTest, WithoutSaveTheServicesListStaysEmpty) {
  ASSERT_EQ(TZingManager::LoginZing(kName, kPassword, "", false).result, TZingAPIResult::Success);

  EXPECT_FALSE(QFile::exists(AccountFilePath(EncodedAccountName(kName))));
  // The session is set up as in the saving test, so the list could have been reached; the false
  // save argument is what keeps it empty.
  EXPECT_EQ(service::test::Texts(service::test::AccountList(service_, deviceKey_)), QStringList());
}

}  // namespace
}  // namespace vintra
