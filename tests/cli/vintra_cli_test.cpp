/*
 * Runs the command line tool through RunVintraCli and checks the exit code, the output text and
 * the error text apart from each other. Input files are written through the fixture, and the
 * readable ones are enciphered with the pairs Settings holds or by the logger itself, so a test
 * passes only if the tool uses the same pairs. The exit codes form a contract: 0 for success, 1
 * for input that cannot be read in full, 2 for an unknown command.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "base/log.h"
#include "base/settings.h"
#include "codec/text_cipher.h"
#include "storage/log_file.h"
#include "support/cli_runner.h"
#include "support/fake_os_services.h"
#include "support/file_folder.h"

namespace vintra {
namespace {

using test::CliRun;
using test::RunVintraCli;

class VintraCliTest : public test::FileFolderTest {};

TEST_F(VintraCliTest, HelpListsEveryCommandAndUnknownCommandsAreRefused) {
  const CliRun help = RunVintraCli({QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* command :
       {"log", "data", "account", "md5", "packet", "settings", "resources", "encrypt-movie"}) {
    EXPECT_TRUE(help.out.contains(QLatin1String(command))) << command;
  }
  const CliRun unknown = RunVintraCli({QStringLiteral("frobnicate")});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_TRUE(unknown.err.contains(QLatin1String("unknown command 'frobnicate'")));
}

TEST_F(VintraCliTest, LogDeciphersTheFileTheProgramWrote) {
  ScopedOsServices os;
  VtLog(QStringLiteral("plain entry"));
  VtLogFormat(QStringLiteral("Err03: %s: %s"), "Error", "Kết nối thất bại");
  // Gives events still waiting in the queue a chance to run before the tool opens the log file.
  QCoreApplication::processEvents();

  const CliRun run = RunVintraCli({QStringLiteral("log"), LogFilePath()});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QStringLiteral("plain entry\nErr03: Error: Kết nối thất bại\n"));
}

TEST_F(VintraCliTest, LogReportsUnreadableLinesAndPrintsTheRest) {
  const CipherPair pair = Settings::instance().logPair();
  // The middle line holds blanks and an exclamation mark, which the base64 alphabet lacks. It sits
  // between two good lines to show that reading goes on after a failure.
  const QByteArray content = EncryptText(QStringLiteral("first"), pair).toLatin1() +
                             "\r\nnot base64 at all!\r\n" +
                             EncryptText(QStringLiteral("third"), pair).toLatin1() + "\r\n";
  const CliRun run =
      RunVintraCli({QStringLiteral("log"), WriteFile(QStringLiteral("log.txt"), content)});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, QStringLiteral("first\nthird\n"));
  EXPECT_TRUE(run.err.contains(QLatin1String("line 2 is unreadable")));
}

TEST_F(VintraCliTest, DataAndAccountPrintTheFilesJson) {
  const QString json = QStringLiteral(R"({"username":"người chơi","cookies":["a=b;c"]})");
  const QByteArray line = EncryptText(json, Settings::instance().dataPair()).toLatin1() + "\r\n";
  const QString path = WriteFile(QStringLiteral("Data.vt"), line + "ignored second line\r\n");
  for (const char* command : {"data", "account"}) {
    const CliRun run = RunVintraCli({QLatin1String(command), path});
    EXPECT_EQ(run.exitCode, 0) << command;
    // The blank after the colon is absent from the input, so the JSON is laid out anew, and the
    // Vietnamese text must come out unescaped.
    EXPECT_TRUE(run.out.contains(QStringLiteral("\"username\": \"người chơi\""))) << command;
    // Sorted members would put "cookies" first and fail here. A missing "cookies" fails too,
    // because indexOf then gives -1.
    EXPECT_LT(run.out.indexOf(QLatin1String("username")), run.out.indexOf(QLatin1String("cookies")))
        << "member order is kept";
  }
}

TEST_F(VintraCliTest, UnreadableInputGetsAMessageAndNonZeroExit) {
  // Commands that take a file name it in the arguments. The packet case has no path and hands over
  // its cut-off XML as input instead.
  struct Case {
    QStringList arguments;
    QByteArray input;
  };
  const QString garbage = WriteFile(QStringLiteral("garbage.vt"), "@@@@\r\n");
  const QString empty = WriteFile(QStringLiteral("empty.vt"), "");
  const QString missing = FilePath(QStringLiteral("missing.vt"));
  const Case cases[] = {
      {{QStringLiteral("data"), garbage}, {}},    {{QStringLiteral("data"), empty}, {}},
      {{QStringLiteral("account"), missing}, {}}, {{QStringLiteral("log"), missing}, {}},
      {{QStringLiteral("md5"), missing}, {}},     {{QStringLiteral("packet")}, "<invoke name="},
  };
  for (const Case& c : cases) {
    const CliRun run = RunVintraCli(c.arguments, c.input);
    EXPECT_EQ(run.exitCode, 1) << c.arguments.join(u' ').toStdString();
    EXPECT_FALSE(run.err.trimmed().isEmpty()) << c.arguments.join(u' ').toStdString();
  }
}

TEST_F(VintraCliTest, Md5PrintsDigestAndPathPerFile) {
  const QString path = WriteFile(QStringLiteral("abc.bin"), "abc");
  const CliRun run = RunVintraCli({QStringLiteral("md5"), path});
  EXPECT_EQ(run.exitCode, 0);
  // This is the well-known MD5 digest of "abc". Two blanks separate it from the path, which is
  // printed just as it was given.
  EXPECT_EQ(run.out, QStringLiteral("900150983cd24fb0d6963f7d28e17f72  %1\n").arg(path));
}

TEST_F(VintraCliTest, PacketPrintsNameAndArguments) {
  const CliRun run = RunVintraCli(
      {QStringLiteral("packet")},
      R"(<invoke name="_tool_client_msg" returntype="xml"><arguments><string>{"event":"x"}</string><number>12.5</number></arguments></invoke>)");
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QStringLiteral("name: _tool_client_msg\nargument 1 (string): "
                                    "{\"event\":\"x\"}\nargument 2 (number): 12.5\n"));
}

TEST_F(VintraCliTest, SettingsListsNamesButNeverValues) {
  const CliRun run = RunVintraCli({QStringLiteral("settings")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.out.contains(QLatin1String("log.key")));
  // toHex writes lower-case digits, so the output is lowered as well; otherwise a key printed in
  // capitals would go unnoticed.
  const QByteArray logKeyHex = Settings::instance().logPair().key.toHex();
  EXPECT_FALSE(run.out.toLatin1().toLower().contains(logKeyHex));
}

}  // namespace
}  // namespace vintra
