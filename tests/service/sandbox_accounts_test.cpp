#include "service/sandbox/sandbox_accounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "service/store_under_test.h"

namespace vintra::service::test {
namespace {

using SandboxAccountsTest = StoreTest;

constexpr char kName[] = "player01";
constexpr char kPassword[] = "right-pass";

// Attempts at once through stores of their own, as through several service processes: each one
// is counted, so three wrong passwords answer as such and the rest ask for the captcha.
TEST_P(SandboxAccountsTest, WrongPasswordsAtOnceThroughManyStoresAreEachCounted) {
  SandboxAccounts(*store_).put(kName, kPassword);
  constexpr int kAttempts = 8;
  std::vector<std::unique_ptr<ServiceStore>> stores;
  for (int index = 0; index < 4; ++index) stores.push_back(openAnother());
  std::vector<SandboxLoginResult> results(kAttempts);
  {
    std::vector<std::jthread> attempts;
    for (int index = 0; index < kAttempts; ++index) {
      attempts.emplace_back([&, index] {
        results[index] = SandboxAccounts(*stores[index % stores.size()])
                             .login(kName, QStringLiteral("wrong"), QString())
                             .result;
      });
    }
  }
  EXPECT_EQ(std::count(results.begin(), results.end(), SandboxLoginResult::WrongPassword),
            SandboxAccounts::kWrongPasswordsBeforeCaptcha);
  EXPECT_EQ(std::count(results.begin(), results.end(), SandboxLoginResult::CaptchaRequired),
            kAttempts - SandboxAccounts::kWrongPasswordsBeforeCaptcha);
  EXPECT_EQ(store_->sandboxAccount(kName)->failedLogins,
            SandboxAccounts::kWrongPasswordsBeforeCaptcha);
}

INSTANTIATE_TEST_SUITE_P(Stores, SandboxAccountsTest, testing::ValuesIn(kStoreKinds),
                         StoreKindName);

}  // namespace
}  // namespace vintra::service::test
