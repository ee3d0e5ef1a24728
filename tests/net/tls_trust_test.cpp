/*
 * Checks that a server with a self-signed certificate is reached only when that certificate's
 * SHA-256 is pinned for the server's own origin. The first tests do real downloads from two HTTPS
 * servers, and the others look pins and origins up directly. Pins are shared by the whole process,
 * so each test takes its own down again, through a ScopedTlsPin or an unpin.
 */
#include "net/tls_trust.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include "net/file_download.h"
#include "support/https_test_server.h"

namespace vintra {
namespace {

// Downloads the address into memory; raises DownloadError like DownloadToFile.
QByteArray Fetch(const QString& url) {
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  DownloadToFile(url, sink, {});
  return sink.data();
}

class TlsTrustTest : public testing::Test {
 protected:
  TlsTrustTest() {
    first_.serve("/file", "first");
    second_.serve("/file", "second");
  }

  HttpsTestServer first_;
  HttpsTestServer second_;
};

TEST_F(TlsTrustTest, SelfSignedCertificateIsRefusedUnlessPinnedForItsOrigin) {
  try {
    Fetch(first_.url("/file"));
    FAIL() << "an unpinned self-signed certificate was accepted";
  } catch (const DownloadError& error) {
    EXPECT_TRUE(error.message().contains(QLatin1String("certificate"))) << error.what();
  }
  // Counted before the pinned download below, which does reach the server.
  EXPECT_EQ(first_.requestCount("/file"), 0) << "no request may reach an untrusted server";

  {
    ScopedTlsPin pin(first_);
    EXPECT_EQ(Fetch(first_.url("/file")), "first");
  }
  EXPECT_THROW(Fetch(first_.url("/file")), DownloadError) << "unpinned again";
}

TEST_F(TlsTrustTest, PinCountsOnlyForItsOwnOrigin) {
  // The second server's certificate, pinned for the first server's origin, and the first's
  // pinned for the second: neither lets the second server through.
  TlsTrust::pin(first_.origin(), second_.certificateSha256());
  EXPECT_THROW(Fetch(second_.url("/file")), DownloadError);
  // The first server presents its own certificate, which is not the one pinned for its origin, so
  // it is refused as well.
  EXPECT_THROW(Fetch(first_.url("/file")), DownloadError);
  TlsTrust::pin(second_.origin(), first_.certificateSha256());
  EXPECT_THROW(Fetch(second_.url("/file")), DownloadError);
  TlsTrust::unpin(first_.origin());
  TlsTrust::unpin(second_.origin());
  EXPECT_EQ(second_.requestCount("/file"), 0);
}

TEST_F(TlsTrustTest, RedirectToAnotherOriginNeedsThatOriginsPin) {
  const std::string target = second_.url("/file").toStdString();
  first_.on("GET", "/moved", [target](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(target);
  });
  ScopedTlsPin firstPin(first_);
  // The first server is pinned, so the redirect itself is received; what fails is the hop to the
  // second server, whose count stays 0.
  EXPECT_THROW(Fetch(first_.url("/moved")), DownloadError);
  EXPECT_EQ(second_.requestCount("/file"), 0);

  // The same download now passes, which shows that the second pin was all it lacked.
  ScopedTlsPin secondPin(second_);
  EXPECT_EQ(Fetch(first_.url("/moved")), "second");
}

TEST(TlsTrustPinTest, PinsAreKeptPerNormalisedOriginAndMalformedOnesRefused) {
  // A SHA-256 is 32 bytes, so 64 hex digits: "aa" 32 times is read as 32 bytes of 0xAA.
  const QString digest(64, u'a');
  TlsTrust::pin(QStringLiteral("https://Files.Example.org/any/path"), digest);
  // The pin was set with capitals in the host, a path and no port. It is found here because the
  // host is lower-cased, the path dropped and the default port 443 filled in.
  EXPECT_EQ(TlsTrust::pinFor(QStringLiteral("https://files.example.org:443")),
            QByteArray(32, '\xaa'));
  EXPECT_TRUE(TlsTrust::pinFor(QStringLiteral("https://files.example.org:8443")).isEmpty());
  TlsTrust::unpin(QStringLiteral("https://files.example.org"));
  EXPECT_TRUE(TlsTrust::pinFor(QStringLiteral("https://files.example.org")).isEmpty());

  EXPECT_THROW(TlsTrust::pin(QStringLiteral("http://files.example.org"), digest), Error);
  // 63 digits end in half a byte, 66 make 33 bytes instead of 32, and the last has the right
  // length but g is no hex digit.
  for (const QString& malformed : {QString(63, u'a'), QString(66, u'a'), QString(64, u'g')}) {
    EXPECT_THROW(TlsTrust::pin(QStringLiteral("https://files.example.org"), malformed), Error)
        << malformed.toStdString();
  }
}

TEST(TlsTrustPinTest, SettingPinsTheServiceOriginOnly) {
  // 31 times "AB:" and a final "AB" make 32 pairs with colons between them, the other accepted way
  // to write a digest.
  const QString colonDigest = QStringLiteral("AB:").repeated(31) + QStringLiteral("AB");
  const Settings settings = Settings::load(
      QStringLiteral("/nonexistent/vintra.ini"),
      {{QStringLiteral("VINTRA_SERVICE_BASEURL"), QStringLiteral("https://Service.Example:8443/")},
       {QStringLiteral("VINTRA_SERVICE_PINNEDSHA256"), colonDigest}});
  EXPECT_EQ(TlsTrust::pinFor(QStringLiteral("https://service.example:8443/api/setup"), settings),
            QByteArray(32, '\xab'));
  // Without a port this means 443, which is another origin than 8443 on the same host.
  EXPECT_TRUE(TlsTrust::pinFor(QStringLiteral("https://service.example"), settings).isEmpty());
  EXPECT_TRUE(TlsTrust::pinFor(QStringLiteral("https://other.example:8443"), settings).isEmpty());

  // A pin set by the program wins over the setting for the same origin.
  const QString own(64, u'c');
  TlsTrust::pin(QStringLiteral("https://service.example:8443"), own);
  EXPECT_EQ(TlsTrust::pinFor(QStringLiteral("https://service.example:8443"), settings),
            QByteArray(32, '\xcc'));
  TlsTrust::unpin(QStringLiteral("https://service.example:8443"));
}

TEST(OriginOfTest, GivesSchemeHostAndPort) {
  // The port is filled in when the address has none, the brackets of an IPv6 host stay, and
  // whatever is not https gives an empty origin.
  const std::pair<const char*, const char*> cases[] = {
      {"https://127.0.0.1:8443/api/setup?x=1", "https://127.0.0.1:8443"},
      {"https://Example.ORG/a", "https://example.org:443"},
      {"HTTPS://example.org", "https://example.org:443"},
      {"https://[::1]:9000/", "https://[::1]:9000"},
      {"http://example.org/", ""},
      {"file:///etc/passwd", ""},
      {"not an address", ""},
  };
  for (const auto& [url, origin] : cases) {
    EXPECT_EQ(OriginOf(QString::fromLatin1(url)), QString::fromLatin1(origin)) << url;
  }
}

}  // namespace
}  // namespace vintra
