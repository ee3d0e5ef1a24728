/*
 * Checks which certificate digest TlsTrust::pinFor gives for an address. The publisher's pin
 * covers its id and sso hosts on their configured ports and the game hosts, the service keeps its
 * own pin, and other addresses get an empty digest.
 */
#include <gtest/gtest.h>

#include "net/tls_trust.h"

namespace vintra {
namespace {

Settings PinnedSettings(const QString& publisherPin) {
  // The path names no real file, so the values come from the list passed here. The id host is
  // written in mixed case and must still match a lower-case address.
  return Settings::load("/nonexistent/vintra.ini",
                        {{"VINTRA_SERVICE_BASEURL", "https://127.0.0.1:8443"},
                         {"VINTRA_SERVICE_PINNEDSHA256", QString(64, u'a')},
                         {"VINTRA_PUBLISHER_IDHOST", "Id.Example:9443"},
                         {"VINTRA_PUBLISHER_SSOHOST", "sso.example"},
                         {"VINTRA_PUBLISHER_PINNEDSHA256", publisherPin}});
}

TEST(PublisherPinTest, PublisherSettingPinsItsIdSsoAndGameHostsOnly) {
  // 32 upper-case pairs joined by colons, which must be read as 32 bytes of 0xbc.
  const QString colonDigest = QStringLiteral("BC:").repeated(31) + QStringLiteral("BC");
  const Settings settings = PinnedSettings(colonDigest);
  const QByteArray publisher(32, '\xbc');
  // The port is part of the match: id is set with 9443, so its default port gets no pin, while sso
  // without a port means 443 and not 8443. A game host needs "s", at least one more character
  // without a dot, and port 443.
  const std::pair<const char*, QByteArray> cases[] = {
      {"https://id.example:9443/play-game?_svid=1", publisher},
      {"https://sso.example/alogin", publisher},
      {"https://sso.example:443", publisher},
      {"https://id.example", {}},
      {"https://sso.example:8443/alogin", {}},
      {"https://other.example:9443", {}},
      // The game hosts: "https://s%1.gn.zing.vn/config.xml", one host per server.
      {"https://s12.gn.zing.vn/config.xml", publisher},
      {"https://sabc.gn.zing.vn:443/art/a.png", publisher},
      {"https://s1.evil.gn.zing.vn/", {}},
      {"https://s.gn.zing.vn/", {}},
      {"https://s1.gn.zing.vn:8443/", {}},
      {"https://s1xgnxzingxvn/", {}},
      // The service keeps its own pin.
      {"https://127.0.0.1:8443/api/setup", QByteArray(32, '\xaa')},
  };
  for (const auto& [url, digest] : cases) {
    EXPECT_EQ(TlsTrust::pinFor(QString::fromLatin1(url), settings), digest) << url;
  }
}

TEST(PublisherPinTest, EmptyOrMalformedPublisherPinPinsNothing) {
  // An empty pin, one digit too few, and 64 characters that are not hex. None of them may disturb
  // the service's pin.
  for (const QString& pin : {QString(), QString(63, u'a'), QString(64, u'z')}) {
    const Settings settings = PinnedSettings(pin);
    EXPECT_TRUE(TlsTrust::pinFor("https://sso.example/alogin", settings).isEmpty())
        << pin.toStdString();
    EXPECT_EQ(TlsTrust::pinFor("https://127.0.0.1:8443", settings), QByteArray(32, '\xaa'));
  }
}

}  // namespace
}  // namespace vintra
