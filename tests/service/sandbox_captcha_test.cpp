/*
 * Checks the sandbox's captcha from the generated text to the picture a client receives. The first
 * tests call the generator and the drawing code directly. The fixture's tests fetch pictures over
 * HTTPS and compare the drawn characters with the text stored for the account, once from the id
 * host and once through the service's redirect.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

#include "service/running_service.h"
#include "service/sandbox/captcha.h"
#include "service/sandbox_client.h"
#include "support/fake_os_services.h"

namespace vintra::service::test {
namespace {

TEST(CaptchaTest, TextsAreShortUnambiguousAndVaried) {
  QSet<QString> seen;
  for (int round = 0; round < 50; ++round) {
    const QString text = NewCaptchaText();
    EXPECT_TRUE(text.size() == 4 || text.size() == 5) << text.toStdString();
    for (const QChar character : text) {
      EXPECT_TRUE(character.isDigit() || character.isUpper()) << text.toStdString();
      // 0 and O, and 1 and I, are easily mistaken for each other.
      EXPECT_FALSE(QStringLiteral("01IO").contains(character)) << text.toStdString();
    }
    seen.insert(text);
  }
  // The set drops repeats, so at least 46 of the 50 texts must differ; up to four chance repeats
  // pass.
  EXPECT_GT(seen.size(), 45);
}

TEST(CaptchaTest, PictureDrawsTheTextWithNothingFromOutside) {
  // The second text is made of markup characters. It comes back unchanged only if the drawing code
  // escapes them.
  for (const QString& text : {QStringLiteral("AB3K"), QStringLiteral("<&\">")}) {
    const QByteArray svg = CaptchaSvg(text);
    EXPECT_EQ(DrawnText(svg), text);
    EXPECT_FALSE(svg.contains("href")) << svg.toStdString();
    EXPECT_FALSE(svg.contains("url(")) << svg.toStdString();
  }
}

class SandboxCaptchaTest : public testing::Test {
 protected:
  SandboxCaptchaTest() {
    service_.addSandboxAccount(QStringLiteral("player01"), QStringLiteral("pass"));
  }
  QString captchaText() {
    // Reads the store at the time of the call. The dereference relies on the account the
    // constructor added.
    return service_.store().sandboxAccount(QStringLiteral("player01"))->captchaText;
  }

  ScopedOsServices os_;
  QTemporaryDir data_;
  RunningService service_{data_.path(), QString(), /*publisherSandbox=*/true};
};

TEST_F(SandboxCaptchaTest, TheIdHostDrawsTheAccountsCurrentText) {
  const httplib::Result picture = UnfollowedGet(service_.sandboxIdHost(), "/captcha?u=Player01");
  // A Result without a response converts to false and must not be dereferenced, so the test ends
  // here in that case.
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/svg+xml");
  EXPECT_EQ(DrawnText(QByteArray::fromStdString(picture->body)), captchaText());

  EXPECT_EQ(UnfollowedGet(service_.sandboxIdHost(), "/captcha?u=nobody")->status, 404);
}

TEST_F(SandboxCaptchaTest, TheServiceRedirectsToThePictureOfTheLowerCasedName) {
  const QString origin = service_.origin();
  const httplib::Result redirect = UnfollowedGet(origin.mid(origin.indexOf(u'/') + 2),
                                                 "/api/publisher-captcha?username=Player01");
  ASSERT_TRUE(redirect);
  EXPECT_EQ(redirect->status, 302);
  EXPECT_EQ(redirect->get_header_value("Location"),
            IdAddress(service_, QStringLiteral("/captcha?u=player01")).toStdString());

  // Followed by the launcher's client, it ends on the picture.
  TVintraIdHTTP client;
  // The redirect leads to the id host, whose certificate RunningService has pinned as well, so
  // this client can follow it.
  const QByteArray svg =
      client.Get(service_.url(QStringLiteral("/api/publisher-captcha?username=player01")));
  EXPECT_EQ(client.ResponseCode(), 200);
  EXPECT_EQ(DrawnText(svg), captchaText());
}

TEST(SandboxCaptchaRouteTest, WithoutTheSandboxTheServiceHasNoCaptcha) {
  ScopedOsServices os;
  QTemporaryDir data;
  RunningService service(data.path());
  EXPECT_TRUE(service.sandboxIdHost().isEmpty());
  EXPECT_EQ(Get(service.url(QStringLiteral("/api/publisher-captcha?username=a"))).status, 404);
}

}  // namespace
}  // namespace vintra::service::test
