/*
 * Saves and loads account settings through enciphered files in the accounts folder, and checks the
 * file names, the exact JSON and what happens when a file is missing, damaged or cannot be
 * written. The file name comes from the lower-cased user name, so spellings that differ in case
 * lead to one file, while the name as typed is kept inside it. A file that cannot be used gives a
 * new account rather than an error, whereas converting bad text directly raises one.
 */
#include "storage/account_config.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "base/error.h"
#include "base/messages.h"
#include "storage/data_file_helpers.h"
#include "storage/data_paths.h"
#include "support/cli_runner.h"
#include "support/fake_message_boxes.h"
#include "support/fake_os_services.h"
#include "support/file_folder.h"
#include "support/logged_entries.h"

namespace vintra {
namespace {

using test::EncipheredLine;
using test::WriteBytes;

class AccountConfigTest : public testing::Test {
 protected:
  // Derives the path as the code under test does, so these tests find a file without repeating its
  // naming rule.
  QString accountFile(const QString& username) const {
    return AccountFilePath(EncodedAccountName(username));
  }
  void writeAccountFile(const QString& username, const QByteArray& content) const {
    QDir().mkpath(AccountsFolder());
    WriteBytes(accountFile(username), content);
  }

  ScopedOsServices os_;
};

// A new account has a goods amount of 9999. That tells it from a loaded one whose file lacks the
// member, where the amount is 0.
void ExpectNewAccount(const TAccountConfig& account, const QString& username) {
  EXPECT_EQ(account.Username(), username);
  EXPECT_EQ(account.Cookies(), QStringList());
  EXPECT_EQ(account.BossConfigId(), QString());
  EXPECT_FALSE(account.BossConfigAutoRevive());
  EXPECT_FALSE(account.BossConfigAutoJoin());
  EXPECT_EQ(account.BossConfigMode(), 0);
  EXPECT_EQ(account.BossGoodsIndex(), 0);
  EXPECT_EQ(account.BossGoodsAmount(), 9999);
}

TEST(EncodedAccountNameTest, IsTheHexOfTheLowerCaseUtf8Name) {
  struct Case {
    const char* name;
    const char* encoded;
  };
  // The name is lower-cased first and then written as upper-case hex, two digits a byte: "AbC.9_x"
  // becomes "abc.9_x", then 61 62 63 2E 39 5F 78.
  const Case cases[] = {
      {"abc", "616263"},
      {"ABC", "616263"},
      {"AbC.9_x", "6162632E395F78"},
      {"", ""},
      {"Ä", "C3A4"},                  // two bytes for one letter
      {"NGƯỜI", "6E67C6B0E1BB9D69"},  // lower-cased beyond ASCII, up to three bytes a letter
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodedAccountName(QString::fromUtf8(c.name)), QLatin1String(c.encoded)) << c.name;
  }
}

TEST_F(AccountConfigTest, ANameWithoutAFileIsANewAccountUnderTheNameAsGiven) {
  // With the folder gone, its presence afterwards shows that Load makes it; the last check shows
  // that Load writes no account file.
  QDir(AccountsFolder()).removeRecursively();
  const auto account = TAccountConfig::Load(QStringLiteral("Người Chơi"));
  ExpectNewAccount(*account, QStringLiteral("Người Chơi"));
  EXPECT_TRUE(QFileInfo(AccountsFolder()).isDir());
  EXPECT_FALSE(QFileInfo::exists(accountFile(QStringLiteral("Người Chơi"))));
}

TEST_F(AccountConfigTest, SaveWritesEveryMemberInFieldOrderAndLoadReadsThemBack) {
  TAccountConfig account;
  // Equals signs, semicolons and an empty entry must survive as they are, so the cookies cannot be
  // stored as one joined text.
  account.SetCookies({QStringLiteral("sid=a=b; path=/"), QStringLiteral("x=1;2;3"), QString()});
  account.SetUsername(QStringLiteral("Người Chơi"));
  account.SetBossConfigId(QStringLiteral("cfg-7"));
  account.SetBossConfigAutoRevive(true);
  account.SetBossConfigAutoJoin(true);
  // The smallest 32-bit integer, written as a difference because 2147483648 does not fit an int
  // before the minus sign applies.
  account.SetBossConfigMode(-2147483647 - 1);
  account.SetBossGoodsIndex(3);
  account.SetBossGoodsAmount(2147483647);
  account.Save();

  // The path is built from the lower-case name although the account was saved under the mixed-case
  // one.
  const QString path = accountFile(QStringLiteral("người chơi"));
  EXPECT_EQ(test::DecipheredFirstLine(path),
            QStringLiteral(R"({"cookies":["sid=a=b; path=\/","x=1;2;3",""],)"
                           R"("username":"Ng\u01B0\u1EDDi Ch\u01A1i","bossConfigId":"cfg-7",)"
                           R"("bossConfigAutoRevive":true,"bossConfigAutoJoin":true,)"
                           R"("bossConfigMode":-2147483648,"bossGoodsIndex":3,)"
                           R"("bossGoodsAmount":2147483647})"));

  const auto loaded = TAccountConfig::Load(QStringLiteral("NGƯỜI CHƠI"));
  EXPECT_EQ(loaded->ToJson(), account.ToJson());
  EXPECT_EQ(loaded->Username(), QStringLiteral("Người Chơi"));

  // The command line tool is given the same file and must print the name as letters, not as
  // escapes.
  const test::CliRun cli = test::RunVintraCli({QStringLiteral("account"), path});
  EXPECT_EQ(cli.exitCode, 0);
  EXPECT_TRUE(cli.out.contains(QStringLiteral("\"Người Chơi\""))) << cli.out.toStdString();
}

TEST_F(AccountConfigTest, NamesDifferingInCaseShareOneFile) {
  TAccountConfig account;
  account.SetUsername(QStringLiteral("ABC"));
  account.SetBossGoodsIndex(5);
  account.Save();
  EXPECT_EQ(QDir(AccountsFolder()).entryList(QDir::Files), QStringList{"616263.vt"});
  const auto loaded = TAccountConfig::Load(QStringLiteral("abc"));
  EXPECT_EQ(loaded->BossGoodsIndex(), 5);
  // The name comes from the file, not from the argument of Load.
  EXPECT_EQ(loaded->Username(), QStringLiteral("ABC"));
}

TEST_F(AccountConfigTest, MissingMembersStayEmptyFalseOrZero) {
  // A valid object with one member counts as a readable file, so the members it lacks do not take
  // a new account's values: the name is empty, not "abc", and the amount 0, not 9999.
  writeAccountFile(QStringLiteral("abc"), EncipheredLine(R"({"cookies":["a=b"]})"));
  const auto account = TAccountConfig::Load(QStringLiteral("abc"));
  EXPECT_EQ(account->Cookies(), QStringList{"a=b"});
  EXPECT_EQ(account->Username(), QString());
  EXPECT_EQ(account->BossGoodsAmount(), 0);
}

TEST_F(AccountConfigTest, AnUnreadableFileGivesANewAccount) {
  // From no content through bad Base64 and bad JSON to single members of the wrong type. The last
  // two numbers lie one beyond either end of the 32-bit range. One wrong member discards the whole
  // file: the good cookie beside the number 1 is not kept.
  const QByteArray contents[] = {
      "",
      "\r\n",
      "not Base64!\r\n",
      EncipheredLine("not JSON"),
      EncipheredLine("[1,2]"),
      EncipheredLine(R"({"cookies":"a=b"})"),
      EncipheredLine(R"({"cookies":["a=b",1]})"),
      EncipheredLine(R"({"username":5})"),
      EncipheredLine(R"({"username":null})"),
      EncipheredLine(R"({"bossConfigAutoJoin":1})"),
      EncipheredLine(R"({"bossConfigMode":"1"})"),
      EncipheredLine(R"({"bossGoodsIndex":1.5})"),
      EncipheredLine(R"({"bossGoodsAmount":2147483648})"),
      EncipheredLine(R"({"bossGoodsAmount":-2147483649})"),
  };
  for (const QByteArray& content : contents) {
    // Each content replaces the one before, as the name and so the path stay the same.
    writeAccountFile(QStringLiteral("Abc"), content);
    ExpectNewAccount(*TAccountConfig::Load(QStringLiteral("Abc")), QStringLiteral("Abc"));
  }
}

TEST(AccountConfigConversionTest, TextThatIsNotAJsonObjectRaisesTheConversionMessage) {
  // Both broken JSON and valid JSON of another kind, such as an array or null, must end in the
  // same message.
  for (const char* text : {"", "nonsense", "[]", "\"text\"", "12", "null", "{\"a\":"}) {
    try {
      TAccountConfig::FromJsonText(QString::fromLatin1(text));
      // Reached only when nothing was thrown; it records the failure and lets the remaining texts
      // run.
      ADD_FAILURE() << "no error for " << text;
    } catch (const JsonParseError& error) {
      EXPECT_EQ(error.message(), QStringLiteral("The input value is not a valid Object")) << text;
    }
  }
}

TEST_F(AccountConfigTest, AFailedWriteIsLoggedAndToldWithoutRaising) {
  ScopedMessageBoxes boxes;
  // A folder in the file's place makes the write fail whatever rights the user running the tests
  // has.
  ASSERT_TRUE(QDir().mkpath(accountFile(QStringLiteral("abc"))));
  TAccountConfig account;
  account.SetUsername(QStringLiteral("abc"));

  EXPECT_NO_THROW(account.Save());
  EXPECT_EQ(boxes->texts(), QStringList{MsgAccountNotSaved});
  const QStringList entries = LoggedEntries();
  // Stops the test here on a wrong count, since the next line reads the first entry.
  ASSERT_EQ(entries.size(), 1);
  EXPECT_TRUE(entries[0].startsWith("Account file not saved: FileError: "))
      << entries[0].toStdString();
}

// 64 Vietnamese letters, as the publisher and the login page accept them: three UTF-8 bytes a
// letter make an encoded name of 384 characters, more than any file name may hold.
const QString kLongName = QString(64, QChar(0x1EDD));

TEST_F(AccountConfigTest, ANameTooLongForAFileNameIsKeptUnderADigestOfItsEncodedName) {
  // Each ASCII letter takes two hex digits, so 126 letters give 252 characters and 255 with the
  // ending, while 127 give 257 and need the digest.
  const struct {
    QString name;
    bool usualName;
  } cases[] = {
      {QStringLiteral("player01"), true},
      {QString(126, u'a'), true},  // 252 characters and ".vt": the longest usual name
      {QString(127, u'a'), false},
      {kLongName, false},
  };
  for (const auto& c : cases) {
    const QString fileName = QFileInfo(accountFile(c.name)).fileName();
    EXPECT_EQ(fileName == EncodedAccountName(c.name) + ".vt", c.usualName)
        << fileName.toStdString();
    // 255 bytes is the usual limit of a single file name.
    EXPECT_LE(fileName.toUtf8().size(), 255);
  }
  // Names that differ only in the last letter must still get different files.
  EXPECT_NE(accountFile(kLongName), accountFile(kLongName + u'x'));
}

TEST_F(AccountConfigTest, ALongNameSavesLoadsAndIsFoundAgainCaseInsensitively) {
  TAccountConfig account;
  account.SetUsername(kLongName);
  account.SetCookies({"a=1"});
  account.Save();

  const QStringList files = QDir(AccountsFolder()).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 1);
  // The prefix cannot begin a usual name, which consists of hex digits, so the two kinds of file
  // name never clash.
  EXPECT_TRUE(files[0].startsWith("long-")) << files[0].toStdString();
  // Finding the file by the upper-case name shows that the name is lower-cased before the digest
  // is taken.
  const auto loaded = TAccountConfig::Load(kLongName.toUpper());
  // A digest cannot be turned back into the name, so this must have been read from the file.
  EXPECT_EQ(loaded->Username(), kLongName);
  EXPECT_EQ(loaded->Cookies(), QStringList{"a=1"});
}

}  // namespace
}  // namespace vintra
