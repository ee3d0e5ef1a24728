// The launcher's own publisher client against the sandbox: the two ends of the contract agree.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <optional>

#include "login/login_values.h"
#include "login/publisher_test_hosts.h"
#include "login/zing_manager.h"
#include "service/running_service.h"
#include "support/fake_os_services.h"

namespace vintra::service::test {
namespace {

class SandboxLauncherTest : public testing::Test {
 protected:
  SandboxLauncherTest() {
    service_.addSandboxAccount(QStringLiteral("player01"), QStringLiteral("pass"));
    service_.addServer(QStringLiteral("12"), QStringLiteral("Twelve"));
    service_.addServer(QStringLiteral("13"), QStringLiteral("Thirteen"), /*maintenance=*/true);
    PublisherConfig config = CurrentPublisherConfig();
    config.idHost = service_.sandboxIdHost();
    config.ssoHost = service_.sandboxSsoHost();
    publisher_.emplace(config);
  }
  ~SandboxLauncherTest() override {
    ZingUsername.clear();
    ZingCookies.clear();
    ZingGameKey.clear();
  }

  static TZingAPIResult logIn(const QString& password, const QString& captcha = QString()) {
    return TZingManager::LoginZing(QStringLiteral("Player01"), password, captcha, false);
  }

  ScopedOsServices os_;
  QTemporaryDir data_;
  RunningService service_{data_.path(), QString(), /*publisherSandbox=*/true};
  std::optional<ScopedPublisherConfig> publisher_;
};

TEST_F(SandboxLauncherTest, ALoginGivesCookiesThatGetGameKeysWithEveryCode) {
  ASSERT_EQ(logIn(QStringLiteral("pass")), TZingAPIResult::Success);
  EXPECT_EQ(ZingUsername, QStringLiteral("player01"));
  EXPECT_EQ(ZingCookies.size(), 2);

  EXPECT_EQ(TZingManager::GetGameKey(QStringLiteral("12")), TZingAPIResult::Success);
  EXPECT_EQ(ZingGameKey.size(), 32);
  EXPECT_EQ(TZingManager::GetGameKey(QStringLiteral("13")), TZingAPIResult::Maintainance);
  EXPECT_EQ(TZingManager::GetGameKey(QStringLiteral("99")), TZingAPIResult::Unknown);
  ZingCookies = QStringList{QStringLiteral("sandbox_session=forgotten")};
  EXPECT_EQ(TZingManager::GetGameKey(QStringLiteral("12")), TZingAPIResult::WrongLogin);
}

TEST_F(SandboxLauncherTest, ThreeWrongPasswordsLeadToTheCaptchaAndItsRightTextLogsIn) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    EXPECT_EQ(logIn(QStringLiteral("wrong")), TZingAPIResult::WrongLogin);
  }
  EXPECT_EQ(logIn(QStringLiteral("pass")), TZingAPIResult::CaptchaRequired);
  EXPECT_EQ(logIn(QStringLiteral("pass"), QStringLiteral("NOPE")), TZingAPIResult::CaptchaRequired);
  const QString shown = service_.store().sandboxAccount(QStringLiteral("player01"))->captchaText;
  EXPECT_EQ(logIn(QStringLiteral("pass"), shown), TZingAPIResult::Success);
}

}  // namespace
}  // namespace vintra::service::test
