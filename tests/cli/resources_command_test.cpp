/*
 * Runs the resources command on a temporary folder and checks the JSON list it prints, with one
 * entry for each file: its path relative to the folder, its MD5 digest and its address under the
 * given base. Success gives exit code 0; a missing folder gives 1 and wrong arguments give 2, with
 * the reason on the error stream.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>

#include "codec/json_lookup.h"
#include "codec/md5.h"
#include "support/cli_runner.h"
#include "support/file_folder.h"

namespace vintra {
namespace {

using test::CliRun;

CliRun RunResources(const QStringList& arguments) {
  return test::RunVintraCli(QStringList{QStringLiteral("resources")} + arguments);
}

class ResourcesCommandTest : public test::FileFolderTest {};

TEST_F(ResourcesCommandTest, ListsEveryFileSortedWithDigestAndEncodedAddress) {
  ASSERT_TRUE(QDir(folder_.path()).mkpath("sub/deeper"));
  // The files are written out of order, so a sorted list cannot come from the order of writing.
  // The names bring in subfolders, spaces, a # and letters outside ASCII, and one file is empty.
  const std::pair<const char*, QByteArray> files[] = {
      {"proxyv2.bin", "proxy"},
      {"sub/deeper/tệp mới.swf", "movie"},
      {"sub/a b#1.bin", ""},
      {"Main.swf", "main"},
  };
  for (const auto& [name, content] : files) WriteFile(QString::fromUtf8(name), content);

  const CliRun run = RunResources({folder_.path(), "https://127.0.0.1:8443/resources/"});

  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // A letter such as ệ must therefore be printed as a JSON escape. ParseJson below turns it back,
  // so the expected names can be written plainly.
  EXPECT_TRUE(std::all_of(run.out.begin(), run.out.end(), [](QChar c) {
    return c.unicode() < 0x80;
  })) << "the list is pure ASCII";
  // Sorting goes by the whole relative path. Percent-encoding touches the address but not the
  // name: a space becomes %20, # becomes %23 and ệ its three UTF-8 bytes %E1%BB%87, while slashes
  // stay. The slash at the end of the base address is not doubled.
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

TEST_F(ResourcesCommandTest, EmptyFolderGivesAnEmptyList) {
  const CliRun run = RunResources({folder_.path(), "https://host"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, QStringLiteral("[]\n"));
}

TEST_F(ResourcesCommandTest, MissingFolderAndWrongArgumentsAreRefused) {
  const CliRun missing = RunResources({FilePath("nowhere"), "https://host"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains(QLatin1String("no such folder"))) << missing.err.toStdString();
  // A failed run prints no list at all, so a caller that saves the output cannot mistake it for an
  // empty folder, which gives [].
  EXPECT_TRUE(missing.out.isEmpty());

  for (const QStringList& arguments : {QStringList{}, QStringList{folder_.path()},
                                       QStringList{folder_.path(), "https://host", "extra"}}) {
    const CliRun wrong = RunResources(arguments);
    EXPECT_EQ(wrong.exitCode, 2) << arguments.join(u' ').toStdString();
    EXPECT_TRUE(wrong.err.contains(QLatin1String("usage"))) << wrong.err.toStdString();
  }
}

}  // namespace
}  // namespace vintra
