#include "service/certificate.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <thread>
#include <vector>

namespace vintra::service {
namespace {

// Service processes started together on one new data folder, as behind a reverse proxy, make one
// certificate between them: each serves the one the folder keeps, with its own key.
TEST(ServiceCertificateTest, StartsTogetherOnANewDataFolderShareOneCertificate) {
  QTemporaryDir data;
  constexpr int kStarters = 16;
  std::vector<ServiceCertificate> loaded(kStarters);
  {
    std::vector<std::jthread> starters;
    for (int index = 0; index < kStarters; ++index) {
      starters.emplace_back([&, index] { loaded[index] = LoadOrCreateCertificate(data.path()); });
    }
  }
  QFile fingerprint(data.filePath(QStringLiteral("certificate.sha256")));
  ASSERT_TRUE(fingerprint.open(QIODevice::ReadOnly));
  const QString kept = QString::fromLatin1(fingerprint.readAll()).trimmed();
  for (const ServiceCertificate& certificate : loaded) {
    EXPECT_EQ(certificate.sha256, kept);
    EXPECT_EQ(X509_check_private_key(certificate.certificate.get(), certificate.key.get()), 1);
  }
}

}  // namespace
}  // namespace vintra::service
