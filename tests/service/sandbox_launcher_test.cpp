// The launcher's own publisher client against the sandbox: the two ends of the contract agree.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <optional>

#include "login/publisher_test_hosts.h"
#include "login/zing_manager.h"
#include "service/running_service.h"
#include "support/fake_os_services.h"

namespace vintra::service::test {
namespace {

// Points the launcher's TZingManager at the sandbox hosts for the length of a test. The static
// calls take no host, so they depend on the scoped publisher config being in place.
class SandboxLauncherTest : public testing::Test {
 protected:
  SandboxLauncherTest() {
    service_.addSandboxAccount(QStringLiteral("player01"), QStringLiteral("pass"));
    service_.addServer(QStringLiteral("12"), QStringLiteral("Twelve"));
    service_.addServer(QStringLiteral("13"), QStringLiteral("Thirteen"), /*maintenance=*/true);
    // The current config is copied and only its two hosts are replaced, so all other values the
    // launcher sends stay as they are. The hosts are known only once the service runs, which is
    // why publisher_ is optional and filled last.
    PublisherConfig config = CurrentPublisherConfig();
    config.idHost = service_.sandboxIdHost();
    config.ssoHost = service_.sandboxSsoHost();
    publisher_.emplace(config);
  }
  // The name is sent with a capital P although the account is player01, so each login also covers
  // the folding of case.
  static ZingLoginOutcome logInOutcome(const QString& password, const QString& captcha = {}) {
    return TZingManager::LoginZing(QStringLiteral("Player01"), password, captcha, false);
  }
  static TZingAPIResult logIn(const QString& password, const QString& captcha = {}) {
    return logInOutcome(password, captcha).result;
  }

  ScopedOsServices os_;
  QTemporaryDir data_;
  RunningService service_{data_.path(), QString(), /*publisherSandbox=*/true};
  // Declared after service_, so the config override is lifted before the service it points at is
  // gone.
  std::optional<ScopedPublisherConfig> publisher_;
};

// The cookies are handed from the login to GetGameKey unchanged, and each sandbox answer must
// reach the caller as a distinct result: 1 as Success, 9 as Maintainance, 0 as Unknown and -3 as
// WrongLogin.
TEST_F(SandboxLauncherTest, ALoginGivesCookiesThatGetGameKeysWithEveryCode) {
  const ZingLoginOutcome login = logInOutcome(QStringLiteral("pass"));
  ASSERT_EQ(login.result, TZingAPIResult::Success);
  EXPECT_EQ(login.login.username, QStringLiteral("player01"));
  const QStringList& cookies = login.login.cookies;
  EXPECT_EQ(cookies.size(), 3);

  const GameKeyOutcome gameKey = TZingManager::GetGameKey(QStringLiteral("12"), cookies);
  EXPECT_EQ(gameKey.result, TZingAPIResult::Success);
  EXPECT_EQ(gameKey.key.size(), 32);
  EXPECT_EQ(TZingManager::GetGameKey(QStringLiteral("13"), cookies).result,
            TZingAPIResult::Maintainance);
  EXPECT_EQ(TZingManager::GetGameKey(QStringLiteral("99"), cookies).result,
            TZingAPIResult::Unknown);
  EXPECT_EQ(
      TZingManager::GetGameKey(QStringLiteral("12"), {"__Host-sandbox_session=forgotten"}).result,
      TZingAPIResult::WrongLogin);
}

TEST_F(SandboxLauncherTest, ThreeWrongPasswordsLeadToTheCaptchaAndItsRightTextLogsIn) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    EXPECT_EQ(logIn(QStringLiteral("wrong")), TZingAPIResult::WrongLogin);
  }
  // After three failures the right password alone no longer helps.
  EXPECT_EQ(logIn(QStringLiteral("pass")), TZingAPIResult::CaptchaRequired);
  EXPECT_EQ(logIn(QStringLiteral("pass"), QStringLiteral("NOPE")), TZingAPIResult::CaptchaRequired);
  // Read after the NOPE attempt, because a failed captcha replaces the text and an earlier copy
  // would be out of date.
  const QString shown = service_.store().sandboxAccount(QStringLiteral("player01"))->captchaText;
  EXPECT_EQ(logIn(QStringLiteral("pass"), shown), TZingAPIResult::Success);
}

}  // namespace
}  // namespace vintra::service::test
