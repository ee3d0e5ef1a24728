/*
 * Checks that text, bytes, streams and files with the same content give the same lower-case
 * hexadecimal MD5 digest. It also fixes how Md5File reports trouble: a missing path returns the
 * text "FileNotFound", while a path that exists but cannot be read raises FileError.
 */
#include "codec/md5.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>

#include "base/error.h"
#include "support/file_folder.h"

namespace vintra {
namespace {

// The test suite of RFC 1321, appendix A.5.
struct Rfc1321Case {
  const char* text;
  const char* digest;
};

const Rfc1321Case kRfc1321Cases[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890"
     "123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

class Md5Test : public test::FileFolderTest {};

TEST_F(Md5Test, EveryInputKindGivesTheRfc1321Digests) {
  for (const Rfc1321Case& example : kRfc1321Cases) {
    SCOPED_TRACE(example.text);
    const QByteArray bytes(example.text);
    EXPECT_EQ(Md5Text(example.text), example.digest);
    EXPECT_EQ(Md5Bytes(bytes), example.digest);
    QBuffer buffer;
    buffer.setData(bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(Md5Stream(buffer), example.digest);
    // Every pass reuses the name "case", so WriteFile has to replace the previous content.
    EXPECT_EQ(Md5File(WriteFile("case", bytes)), example.digest);
  }
}

TEST_F(Md5Test, TextIsDigestedAsUtf8) {
  // md5sum of the two bytes c3 a9.
  EXPECT_EQ(Md5Text(QString::fromUtf8("é")), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
}

TEST_F(Md5Test, StreamIsDigestedFromItsCurrentPosition) {
  QBuffer buffer;
  buffer.setData("skipabc");
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  // Moves past the four bytes of "skip", which leaves the digest of "abc" alone.
  buffer.seek(4);
  EXPECT_EQ(Md5Stream(buffer), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(Md5Test, LargeFileIsDigestedAcrossReadChunks) {
  // The extra 7 bytes make the last chunk a partial one for any power-of-two chunk size above one
  // byte. The pattern repeats every 253 bytes, out of step with such sizes, so a swapped or
  // repeated chunk changes the digest.
  QByteArray content(3 * 1024 * 1024 + 7, Qt::Uninitialized);
  for (qsizetype i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i % 253);
  EXPECT_EQ(Md5File(WriteFile("large", content)), Md5Bytes(content));
}

TEST_F(Md5Test, MissingFileGivesFileNotFound) {
  EXPECT_EQ(Md5File(FilePath("missing")), "FileNotFound");
  EXPECT_EQ(Md5File(FilePath("no/such/folder/file")), "FileNotFound");
}

TEST_F(Md5Test, PathThatCannotBeReadRaises) {
  ASSERT_TRUE(QDir(folder_.path()).mkdir("folder"));
  // A folder exists, so it must not be reported as FileNotFound.
  EXPECT_THROW(Md5File(FilePath("folder")), FileError);

  if (geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permissions";
  const QString locked = WriteFile("locked", "abc");
  // An empty permission set removes read access even for the owner.
  ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
  EXPECT_THROW(Md5File(locked), FileError);
}

}  // namespace
}  // namespace vintra
