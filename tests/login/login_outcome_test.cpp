#include "login/login_outcome.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

constexpr char kSsoHost[] = "sso.example:8443";

struct OutcomeCase {
  const char* lastAddress;
  TZingAPIResult result;
};

TEST(LoginOutcomeTest, DecidesByErrThenSsoHostThenMess) {
  const OutcomeCase cases[] = {
      {"https://id.example/login-game?mess=succ", TZingAPIResult::Success},
      {"https://id.example/login-game?uid=1&mess=succ&t=2", TZingAPIResult::Success},
      {"https://id.example/login-game", TZingAPIResult::Unknown},
      {"https://id.example/login-game?mess=SUCC", TZingAPIResult::Unknown},
      {"https://id.example/login-game?mess=succ2", TZingAPIResult::Unknown},
      {"https://id.example/login-game?err=2001", TZingAPIResult::WrongLogin},
      {"https://id.example/login-game?err=2005", TZingAPIResult::CaptchaRequired},
      // err is tested first, and its mere presence decides.
      {"https://id.example/login-game?err=2005&mess=succ", TZingAPIResult::CaptchaRequired},
      {"https://id.example/login-game?mess=succ&err=", TZingAPIResult::Unknown},
      {"https://id.example/login-game?err=20010", TZingAPIResult::Unknown},
      {"https://sso.example:8443/alogin?err=2001", TZingAPIResult::WrongLogin},
      // Staying on the SSO host asks for a captcha, whatever mess says.
      {"https://sso.example:8443/alogin", TZingAPIResult::CaptchaRequired},
      {"https://sso.example:8443/alogin/error?mess=succ", TZingAPIResult::CaptchaRequired},
      // The SSO prefix is exact: scheme and letter case count.
      {"http://sso.example:8443/alogin?mess=succ", TZingAPIResult::Success},
      {"https://SSO.example:8443/alogin?mess=succ", TZingAPIResult::Success},
  };
  for (const OutcomeCase& c : cases) {
    EXPECT_EQ(LoginResultFromAddress(QString::fromLatin1(c.lastAddress), kSsoHost), c.result)
        << c.lastAddress;
  }
}

}  // namespace
}  // namespace vintra
