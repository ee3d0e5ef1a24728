/*
 * Checks how the publisher's values come out of Settings and how the process-wide current set is
 * replaced. PublisherConfigFrom builds a PublisherConfig from the defaults or from environment
 * variables, while a malformed key or token is refused earlier, as the settings load.
 * CaptchaImageAddress then derives the picture's address from such a config.
 */
#include "login/publisher_config.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "base/error.h"

namespace vintra {
namespace {

TEST(PublisherConfigTest, DefaultsHaveTheFormsTheLoginFormNeeds) {
  const PublisherConfig config = PublisherConfigFrom(Settings::defaults());
  EXPECT_EQ(config.idHost, "id.zing.vn");
  EXPECT_EQ(config.ssoHost, "sso3.zing.vn");
  // The anchors make the pattern cover the value from its start to its end; without them a longer
  // text that contains 32 such digits would match too.
  const QRegularExpression lowerHex32("^[0-9a-f]{32}$");
  EXPECT_TRUE(lowerHex32.match(config.apiKey).hasMatch());
  EXPECT_TRUE(lowerHex32.match(config.captchaToken).hasMatch());
  // Both values have the same form, so the patterns alone would not notice one value standing in
  // both places.
  EXPECT_NE(config.apiKey, config.captchaToken);
  EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9+/=]{32}$").match(config.track).hasMatch());
  // The %1 is still in place: the config holds a pattern, not a finished address.
  EXPECT_EQ(config.gameConfigUrl, "https://s%1.gn.zing.vn/config.xml");
  EXPECT_TRUE(Settings::defaults().text("publisher.pinnedSha256").isEmpty());
}

TEST(PublisherConfigTest, EnvironmentPointsThePublisherElsewhere) {
  // The path names no existing file, which is no error, so what is read comes from the variables
  // given here and the defaults.
  const Settings settings = Settings::load(
      "/nonexistent/vintra.ini", {{"VINTRA_PUBLISHER_IDHOST", "127.0.0.1:45123"},
                                  {"VINTRA_PUBLISHER_SSOHOST", "127.0.0.1:45124"},
                                  {"VINTRA_PUBLISHER_APIKEY", "00112233445566778899aabbccddeeff"},
                                  {"VINTRA_PUBLISHER_TRACK", "abc"},
                                  {"VINTRA_PUBLISHER_GAMECONFIGURL", "https://127.0.0.1:45123/game/%1/config.xml"}});
  const PublisherConfig config = PublisherConfigFrom(settings);
  EXPECT_EQ(config.idHost, "127.0.0.1:45123");
  EXPECT_EQ(config.ssoHost, "127.0.0.1:45124");
  EXPECT_EQ(config.apiKey, "00112233445566778899aabbccddeeff");
  EXPECT_EQ(config.track, "abc");
  EXPECT_EQ(config.gameConfigUrl, "https://127.0.0.1:45123/game/%1/config.xml");
}

TEST(PublisherConfigTest, KeyAndTokenMustBe32HexadecimalDigits) {
  for (const char* variable : {"VINTRA_PUBLISHER_APIKEY", "VINTRA_PUBLISHER_CAPTCHATOKEN"}) {
    // The first value is one digit short and the second has the right length but a letter beyond
    // f, so length and alphabet are tested apart.
    for (const QString& value : {QString(31, u'a'), QString(32, u'g')}) {
      EXPECT_THROW(Settings::load("/nonexistent/vintra.ini", {{variable, value}}), Error)
          << variable << " " << value.toStdString();
    }
  }
}

TEST(PublisherConfigTest, CurrentValuesCanBeReplaced) {
  // The current set is shared by the whole process, so it is kept and put back at the end. The
  // checks in between are EXPECT, not ASSERT, so a failure does not skip the restoring.
  const PublisherConfig previous = CurrentPublisherConfig();
  EXPECT_EQ(previous, PublisherConfigFrom(Settings::instance()));
  const PublisherConfig replaced{"a:1", "b:2", "k", "t", "r", "https://a:1/game/%1.xml", "https://a:1/c"};
  SetPublisherConfig(replaced);
  EXPECT_EQ(CurrentPublisherConfig(), replaced);
  SetPublisherConfig(previous);
}

// The launcher puts in the ID host and the token; the login page puts in the name.
TEST(PublisherConfigTest, TheCaptchaPictureAddressCarriesHostAndTokenAndLeavesTheName) {
  PublisherConfig config = PublisherConfigFrom(Settings::defaults());
  EXPECT_EQ(CaptchaImageAddress(config),
            QStringLiteral("https://id.zing.vn/captcha?token=%1&u={username}").arg(config.captchaToken));
  // With no token to fill in, the address comes back unchanged, {username} included.
  config.captchaImageUrl = QStringLiteral("https://127.0.0.1:9/api/publisher-captcha?username={username}");
  EXPECT_EQ(CaptchaImageAddress(config), config.captchaImageUrl);
}

}  // namespace
}  // namespace vintra
