/*
 * Checks what a service offers from its resource folder: the session lists the files with digest
 * and address, each address serves the exact bytes, and other paths answer 404. The fixture writes
 * the files before a test starts its service. It also puts a file into the data folder, outside
 * the resources, which must not be reachable through a resource path.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "codec/md5.h"
#include "service/running_service.h"
#include "service/service_client.h"
#include "support/fake_os_services.h"

namespace vintra::service::test {
namespace {

// ASSERT_TRUE needs a function returning void, so the fixture's constructor cannot use it itself.
// A failure leaves only this helper. The QFile closes, and so flushes, when it goes out of scope.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class ResourcesApiTest : public testing::Test {
 protected:
  // Members are initialized before this body runs, so files_ is ready although it is declared
  // last.
  ResourcesApiTest() {
    for (const auto& [name, bytes] : files_) WriteFile(resources_.filePath(name), bytes);
    WriteFile(data_.filePath(QStringLiteral("outside.txt")), "secret");
  }

  ScopedOsServices os_;
  QTemporaryDir data_;
  QTemporaryDir resources_;
  // The samples cover a zero byte inside the content (5 + 1 + 5 = 11 bytes, hence the explicit
  // length), a name with a folder, a space and non-ASCII letters, a body of 70000 bytes and an
  // empty file.
  const std::map<QString, QByteArray> files_{
      {QStringLiteral("proxyv2.bin"), QByteArray("proxy\0bytes", 11)},
      {QStringLiteral("flash/t\u1EC7p m\u1EDBi.swf"), QByteArray(70000, 'x')},
      {QStringLiteral("empty.dat"), QByteArray()}};
};

TEST_F(ResourcesApiTest, SessionListsEveryFileWithItsDigestAndAnAddressServingIt) {
  RunningService service(data_.path(), resources_.path());

  const Json listed = RequestSetup(service)["session"]["resources"];

  // The size shows a missing entry, the lookup in the loop an unknown one.
  ASSERT_EQ(listed.size(), files_.size());
  for (const Json& entry : listed) {
    const QString name = QString::fromStdString(entry["name"].get<std::string>());
    ASSERT_TRUE(files_.contains(name)) << name.toStdString();
    EXPECT_EQ(entry["hash"], Md5Bytes(files_.at(name)).toStdString());
    const QString url = QString::fromStdString(entry["url"].get<std::string>());
    EXPECT_TRUE(url.startsWith(service.origin() + "/resources/")) << url.toStdString();
    const Answer served = Get(url);
    EXPECT_EQ(served.status, 200) << url.toStdString();
    EXPECT_EQ(served.body, files_.at(name)) << url.toStdString();
  }
}

// Behind a reverse proxy the addresses point at the proxy, the one address clients can reach.
TEST_F(ResourcesApiTest, AddressesStartWithThePublicOriginWhereOneIsSet) {
  ServiceOptions options = LoopbackOptions(data_.path(), resources_.path());
  // Nothing is fetched from this origin; only the start of each listed address is compared. The
  // setup request itself still goes to the loopback port.
  options.publicOrigin = QStringLiteral("https://vintra.example:8443");
  RunningService service(options);

  const Json listed = RequestSetup(service)["session"]["resources"];
  ASSERT_EQ(listed.size(), files_.size());
  for (const Json& entry : listed) {
    EXPECT_TRUE(QString::fromStdString(entry["url"].get<std::string>())
                    .startsWith(QStringLiteral("https://vintra.example:8443/resources/")))
        << entry.dump();
  }
}

TEST_F(ResourcesApiTest, OnlyListedFilesAreServed) {
  RunningService service(data_.path(), resources_.path());
  const QString relativeToData = QDir(resources_.path()).relativeFilePath(data_.path());

  // The first two paths name a missing file and a bare folder. The others try to leave the folder
  // with dots or slashes written as %2e and %2f, one of them through an absolute path.
  for (const QString& path :
       {QStringLiteral("/resources/missing.bin"), QStringLiteral("/resources/flash"),
        QStringLiteral("/resources/%2e%2e/") + relativeToData + "/outside.txt",
        QStringLiteral("/resources/..%2f") + relativeToData + "%2foutside.txt",
        QStringLiteral("/resources/%2fetc%2fpasswd"),
        QStringLiteral("/resources/flash%2f..%2f..%2fservice.sqlite3")}) {
    const Answer answer = Get(service.url(path));
    EXPECT_EQ(answer.status, 404) << path.toStdString();
    // The body is compared too, so a 404 that still carried the file's content would fail.
    EXPECT_NE(answer.body, "secret") << path.toStdString();
  }
}

}  // namespace
}  // namespace vintra::service::test
