/*
 * Runs the encrypt-movie command on files in a temporary folder and judges it by exit code,
 * messages and the bytes left on disk. The result is deciphered with the movie pair from the
 * settings, so the test holds for whichever pair is in use. Exit code 1 stands for a file that
 * cannot be read or written, 2 for wrong arguments.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "base/settings.h"
#include "codec/text_cipher.h"
#include "support/cli_runner.h"
#include "support/file_folder.h"

namespace vintra {
namespace {

using test::CliRun;
using test::ReadBytes;
using test::RunVintraCli;

class EncryptMovieCommandTest : public test::FileFolderTest {};

// A few bytes of every value, as a movie holds them, and more than one cipher block.
QByteArray SampleMovie() {
  QByteArray bytes("FWS\x0a");
  // The cast keeps the low 8 bits of i * 7, so i = 37 gives 259, stored as 3. As 7 and 256 share
  // no factor, any 256 steps in a row give each byte value once.
  for (int i = 0; i < 1000; ++i) bytes.append(static_cast<char>(i * 7));
  return bytes;
}

TEST_F(EncryptMovieCommandTest, WritesTheMovieEncipheredUnderTheMoviePair) {
  const QString plain = WriteFile(QStringLiteral("tool-module.swf"), SampleMovie());
  const QString out = WriteFile(QStringLiteral("proxyv2.bin"), "an older movie that is replaced");

  const CliRun run = RunVintraCli({QStringLiteral("encrypt-movie"), plain, out});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.isEmpty());

  const QByteArray enciphered = ReadBytes(out);
  // The sample has 4 + 1000 = 1004 bytes, which is no multiple of 16, so the output must have been
  // padded to whole blocks, at least to 1008.
  EXPECT_EQ(enciphered.size() % 16, 0);
  EXPECT_FALSE(enciphered.contains("FWS"));
  const CipherPair pair = Settings::instance().moviePair();
  EXPECT_EQ(DecryptBytes(enciphered, pair.key, pair.vector), SampleMovie());
  // The two files are the plain movie and the output. Hidden files are listed as well, so a
  // leftover whose name starts with a dot would be counted.
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
      << "no temporary file is left";
}

TEST_F(EncryptMovieCommandTest, RefusesWhatItCannotReadOrWrite) {
  const QString plain = WriteFile(QStringLiteral("movie.swf"), SampleMovie());
  const QString missing = FilePath(QStringLiteral("missing.swf"));
  const QString out = FilePath(QStringLiteral("proxyv2.bin"));
  const QString outInMissingFolder = FilePath(QStringLiteral("no-such-folder/proxyv2.bin"));
  const struct {
    QStringList arguments;
    int exitCode;
    QString named;  // what the message must name
  } cases[] = {
      {{missing, out}, 1, missing},
      {{plain, outInMissingFolder}, 1, outInMissingFolder},
      {{plain}, 2, QStringLiteral("usage: vintra-cli encrypt-movie PLAIN OUT")},
      {{plain, out, out}, 2, QStringLiteral("usage: vintra-cli encrypt-movie PLAIN OUT")},
  };
  for (const auto& c : cases) {
    const CliRun run = RunVintraCli(QStringList{QStringLiteral("encrypt-movie")} + c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString();
    EXPECT_TRUE(run.err.contains(c.named)) << run.err.toStdString();
  }
  // Two of the cases name out as their target, so this covers both an unreadable source and a
  // surplus argument.
  EXPECT_FALSE(QFile::exists(out)) << "a failed run writes nothing";
}

}  // namespace
}  // namespace vintra
