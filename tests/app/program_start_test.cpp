#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace vintra {
namespace {

// Without its Flash player code Vintra cannot play, so it says so before showing any window. The
// program then waits on the error box, which a test cannot answer: it is stopped once it has
// said why.
TEST(ProgramStartTest, AMissingFlashPlayerFolderStopsTheStartWithTheFileError) {
  QTemporaryDir home;
  const QString folder = QDir(home.path()).filePath(QStringLiteral("flash-player"));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("HOME"), home.path());
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
  environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("VINTRA_PLAYER_CODEFOLDER"), folder);
  QProcess program;
  program.setProcessEnvironment(environment);
  program.setReadChannel(QProcess::StandardError);
  program.start(QStringLiteral(VINTRA_PROGRAM_PATH), {});

  const QString expected =
      QStringLiteral("vintra: Cannot open file \"%1/ruffle.js\". No such file or directory\n").arg(folder);
  QString output;
  while (!output.contains(expected) && program.waitForReadyRead(20000)) {
    output += QString::fromUtf8(program.readAllStandardError());
  }
  EXPECT_TRUE(output.contains(expected)) << output.toStdString();
  program.kill();
  program.waitForFinished();
}

// Help and version are answered from a terminal without a display, and start nothing.
TEST(ProgramStartTest, HelpAndVersionAnswerWithoutADisplay) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  const struct {
    const char* argument;
    QStringList expectedLines;
  } cases[] = {
      {"--version", {"Vintra v3.0.18"}},
      {"-v", {"Vintra v3.0.18"}},
      {"--help",
       {"Usage: vintra [options]", "  -sdebug=1          Logs the lines of the game's tool module.",
        "  0  the game reported a result", "  3  the publisher refused the name or the password",
        "  8  anything else went wrong (the log says what)"}},
      {"-h", {"Usage: vintra [options]"}},
  };
  for (const auto& test : cases) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VINTRA_PROGRAM_PATH), {QString::fromLatin1(test.argument)});
    ASSERT_TRUE(program.waitForFinished(20000)) << test.argument;
    EXPECT_EQ(program.exitCode(), 0) << test.argument;
    const QStringList lines = QString::fromUtf8(program.readAllStandardOutput()).split(u'\n');
    for (const QString& line : test.expectedLines) {
      EXPECT_TRUE(lines.contains(line)) << test.argument << ": " << lines.join(u'\n').toStdString();
    }
  }
}

}  // namespace
}  // namespace vintra
