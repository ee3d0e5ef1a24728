#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

#include "codec/json_lookup.h"
#include "codec/md5.h"

namespace vintra {
namespace {

struct CliRun {
  int exitCode;
  QByteArray out;
  QString err;
};

CliRun RunResources(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(VINTRA_CLI_PATH), QStringList{"resources"} + arguments);
  EXPECT_TRUE(process.waitForFinished(30000));
  return {process.exitCode(), process.readAllStandardOutput(),
          QString::fromUtf8(process.readAllStandardError())};
}

TEST(ResourcesCommandTest, ListsEveryFileSortedWithDigestAndEncodedAddress) {
  QTemporaryDir folder;
  const QDir root(folder.path());
  ASSERT_TRUE(root.mkpath("sub/deeper"));
  const std::pair<const char*, QByteArray> files[] = {
      {"proxyv2.bin", "proxy"},
      {"sub/deeper/tệp mới.swf", "movie"},
      {"sub/a b#1.bin", ""},
      {"Main.swf", "main"},
  };
  for (const auto& [name, content] : files) {
    QFile file(root.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
    file.write(content);
  }

  const CliRun run = RunResources({folder.path(), "https://127.0.0.1:8443/resources/"});

  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(std::all_of(run.out.begin(), run.out.end(), [](char byte) {
    return static_cast<unsigned char>(byte) < 0x80;
  })) << "the list is pure ASCII";
  const Json expected = Json::array({
      {{"name", "Main.swf"},
       {"hash", Md5Bytes("main").toStdString()},
       {"url", "https://127.0.0.1:8443/resources/Main.swf"}},
      {{"name", "proxyv2.bin"},
       {"hash", Md5Bytes("proxy").toStdString()},
       {"url", "https://127.0.0.1:8443/resources/proxyv2.bin"}},
      {{"name", "sub/a b#1.bin"},
       {"hash", Md5Bytes("").toStdString()},
       {"url", "https://127.0.0.1:8443/resources/sub/a%20b%231.bin"}},
      {{"name", "sub/deeper/tệp mới.swf"},
       {"hash", Md5Bytes("movie").toStdString()},
       {"url", "https://127.0.0.1:8443/resources/sub/deeper/t%E1%BB%87p%20m%E1%BB%9Bi.swf"}},
  });
  EXPECT_EQ(ParseJson(run.out.toStdString()), expected) << run.out.toStdString();
}

TEST(ResourcesCommandTest, EmptyFolderGivesAnEmptyList) {
  QTemporaryDir folder;
  const CliRun run = RunResources({folder.path(), "https://host"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "[]\n");
}

TEST(ResourcesCommandTest, MissingFolderAndWrongArgumentsAreRefused) {
  QTemporaryDir folder;
  const CliRun missing = RunResources({folder.filePath("nowhere"), "https://host"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains(QLatin1String("no such folder"))) << missing.err.toStdString();
  EXPECT_TRUE(missing.out.isEmpty());

  for (const QStringList& arguments : {QStringList{}, QStringList{folder.path()},
                                       QStringList{folder.path(), "https://host", "extra"}}) {
    const CliRun wrong = RunResources(arguments);
    EXPECT_EQ(wrong.exitCode, 2) << arguments.join(u' ').toStdString();
    EXPECT_TRUE(wrong.err.contains(QLatin1String("usage"))) << wrong.err.toStdString();
  }
}

}  // namespace
}  // namespace vintra
