/*
 * Pins the login form's field names, values and order, and the address it is posted to. Both form
 * tests compare whole lists built on the same seven fields, so a missing, extra or moved field
 * fails them. A captcha text that is not empty appends two more fields.
 */
#include "login/login_request.h"

#include <gtest/gtest.h>

namespace vintra {
namespace {

const PublisherConfig kConfig{"id.example:9443", "sso.example", "0123456789abcdef0123456789abcdef",
                              "fedcba9876543210fedcba9876543210",
                              "QUJDREVGR0hJSktMTU5PUFFSU1RVVldY", "https://s%1.example/config.xml",
                              "https://id.example:9443/captcha?u={username}"};

// Values stand here unencoded, as "pa ss&word" shows. Both u1 and fp are built from the ID host,
// port included, and end in the track of kConfig, so a change there must be made here too.
const TVintraIdHTTP::FormFields kFieldsWithoutCaptcha = {
    {"u", "player01"},
    {"p", "pa ss&word"},
    {"u1", "https://id.example:9443/server-game?track=QUJDREVGR0hJSktMTU5PUFFSU1RVVldY"},
    {"fp", "https://id.example:9443/login-game?track=QUJDREVGR0hJSktMTU5PUFFSU1RVVldY"},
    {"apikey", "0123456789abcdef0123456789abcdef"},
    {"pid", "565"},
    {"sendbtn", "+"},
};

TEST(LoginRequestTest, WithoutCaptchaTheFormHasExactlySevenFields) {
  EXPECT_EQ(LoginFormFields("player01", "pa ss&word", "", kConfig), kFieldsWithoutCaptcha);
}

TEST(LoginRequestTest, CaptchaAddsTokenThenImgcode) {
  TVintraIdHTTP::FormFields expected = kFieldsWithoutCaptcha;
  expected.append(
      qMakePair(QStringLiteral("token"), QStringLiteral("fedcba9876543210fedcba9876543210")));
  // The captcha text keeps its letter case.
  expected.append(qMakePair(QStringLiteral("imgcode"), QStringLiteral("x7Kq")));
  EXPECT_EQ(LoginFormFields("player01", "pa ss&word", "x7Kq", kConfig), expected);
}

TEST(LoginRequestTest, FormIsPostedToTheSsoHost) {
  EXPECT_EQ(LoginPostAddress(kConfig), "https://sso.example/alogin");
}

}  // namespace
}  // namespace vintra
