/*
 * Checks the reader and writer of one-line enciphered text files against real files in a temporary
 * folder that each test gets afresh. Inputs are laid down as raw bytes, and results are compared
 * through the reader or byte for byte. The reader has to keep three results apart: the text,
 * nothing at all, and an exception whose type tells bad content from failed file access.
 */
#include "storage/enciphered_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "base/error.h"
#include "base/settings.h"
#include "storage/data_file_helpers.h"
#include "support/file_folder.h"
#include "support/file_modes.h"

namespace vintra {
namespace {

using test::EncipheredLine;
using test::ReadBytes;
using test::WriteBytes;

class EncipheredFileTest : public testing::Test {
 protected:
  QString path(const QString& name) const { return folder_.filePath(name); }
  CipherPair pair_ = Settings::instance().dataPair();
  QTemporaryDir folder_;
};

TEST_F(EncipheredFileTest, ReadsTheFirstLineWhateverItsLineEnd) {
  const QString text = QStringLiteral(R"({"name":"Người chơi"})");
  for (const QByteArray& ending : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r"),
                                   QByteArray(""), QByteArray("\r\nsecond line\r\n")}) {
    // Dropping the two bytes of CR LF leaves the bare cipher text, so the same line is tried with
    // each ending.
    WriteBytes(path("file.vt"), EncipheredLine(text).chopped(2) + ending);
    EXPECT_EQ(ReadEncipheredFile(path("file.vt"), pair_), text) << ending.toStdString();
  }
}

TEST_F(EncipheredFileTest, NoFileOrAnEmptyFirstLineHoldsNothing) {
  EXPECT_EQ(ReadEncipheredFile(path("missing.vt"), pair_), std::nullopt);
  // The last content has text on its second line: the reader must stop at the empty first line and
  // not skip ahead.
  for (const QByteArray& content : {QByteArray(""), QByteArray("\r\n"), QByteArray("\r\nAAAA")}) {
    WriteBytes(path("empty.vt"), content);
    EXPECT_EQ(ReadEncipheredFile(path("empty.vt"), pair_), std::nullopt) << content.toStdString();
  }
}

TEST_F(EncipheredFileTest, DamagedOrUnreadableFilesRaise) {
  WriteBytes(path("damaged.vt"), "not Base64 at all!\r\n");
  // Spaces and "!" lie outside the Base64 alphabet, so here the content is at fault; the folder
  // below exists but cannot be read as a file, which must not pass for a missing one.
  EXPECT_THROW(ReadEncipheredFile(path("damaged.vt"), pair_), CryptoError);
  ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("folder.vt")));
  EXPECT_THROW(ReadEncipheredFile(path("folder.vt"), pair_), FileError);
}

TEST_F(EncipheredFileTest, WritesOneBase64LineWithCrLfCreatingTheFolders) {
  const QString target = path(QStringLiteral("a/b/file.vt"));
  WriteEncipheredFile(target, QStringLiteral("{\"x\":1}"), pair_);
  const QByteArray content = ReadBytes(target);
  static const QRegularExpression oneBase64Line(QStringLiteral("^[A-Za-z0-9+/]+=*\r\n$"));
  EXPECT_TRUE(oneBase64Line.match(QString::fromLatin1(content)).hasMatch()) << content.data();
  EXPECT_EQ(ReadEncipheredFile(target, pair_), QStringLiteral("{\"x\":1}"));
}

TEST_F(EncipheredFileTest, ReplacesTheWholeFileAndLeavesNoTemporaryFileBehind) {
  // The old content is far longer than the new line, so leftovers of it would show in the byte
  // comparison.
  WriteBytes(path("file.vt"), QByteArray(4096, 'A') + "\r\nold second line\r\n");
  WriteEncipheredFile(path("file.vt"), QStringLiteral("new"), pair_);
  EXPECT_EQ(ReadBytes(path("file.vt")), EncipheredLine(QStringLiteral("new")));
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{QStringLiteral("file.vt")});
}

TEST_F(EncipheredFileTest, WrittenFilesAreOwnerOnlyEvenUnderAnOpenUmaskOverAWiderOldFile) {
  WriteBytes(path("Data.vt"), "old\r\n");
  ASSERT_TRUE(SetPermissionBits(path("Data.vt"), 0666));
  // A zero umask takes no bits away, so 0600 has to come from the writer, both over the 0666 file
  // and in a newly made folder.
  const ScopedUmask mask(000);

  WriteEncipheredFile(path("Data.vt"), QStringLiteral("{}"), pair_);
  WriteEncipheredFile(path("Configs/616263.vt"), QStringLiteral("{}"), pair_);

  EXPECT_EQ(PermissionBits(path("Data.vt")), 0600);
  EXPECT_EQ(PermissionBits(path("Configs/616263.vt")), 0600);
}

TEST_F(EncipheredFileTest, AWriteThatCannotBeDoneRaisesAndKeepsWhatWasThere) {
  ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("folder.vt")));
  EXPECT_THROW(WriteEncipheredFile(path("folder.vt"), QStringLiteral("x"), pair_), FileError);
  EXPECT_TRUE(QFileInfo(path("folder.vt")).isDir());

  WriteBytes(path("blocker"), "a file where a folder should be");
  EXPECT_THROW(WriteEncipheredFile(path("blocker/file.vt"), QStringLiteral("x"), pair_), FileError);
  EXPECT_EQ(ReadBytes(path("blocker")), "a file where a folder should be");
}

}  // namespace
}  // namespace vintra
