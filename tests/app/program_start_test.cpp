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

}  // namespace
}  // namespace vintra
