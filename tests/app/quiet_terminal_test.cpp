// Started from a terminal, Vintra prints nothing unless something is wrong: the few lines that Qt
// and Qt WebEngine print although all is well are left out, everything else is kept.
#include "app/quiet_terminal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "service/running_service.h"

namespace vintra {
namespace {

TEST(QuietTerminalTest, LeavesOutOnlyTheKnownHarmlessMessages) {
  const char* const graphics =
      "WebEngineContext used before QtWebEngineCore::initialize() or OpenGL context creation "
      "failed.";
  const struct {
    QtMsgType type;
    const char* message;
    const char* platform;
    bool leftOut;
  } cases[] = {
      {QtInfoMsg, "Sandboxing disabled by user.", "xcb", true},
      {QtInfoMsg, "Sandboxing disabled by user.", "", true},
      {QtWarningMsg, "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'",
       "xcb", true},
      {QtWarningMsg, graphics, "offscreen", true},
      {QtWarningMsg, "No suitable graphics backend found\n", "offscreen", true},
      // The same words as another kind of message, or with more to them, may mean something else.
      {QtWarningMsg, "Sandboxing disabled by user.", "xcb", false},
      {QtInfoMsg, "Sandboxing disabled by user. The renderer failed.", "xcb", false},
      {QtCriticalMsg, "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'",
       "xcb", false},
      // On a real display, no OpenGL is a failing graphics driver.
      {QtWarningMsg, graphics, "xcb", false},
      {QtWarningMsg, "No suitable graphics backend found\n", "wayland", false},
      // Real trouble is kept.
      {QtWarningMsg,
       "QStandardPaths: wrong permissions on runtime directory /run/user/1000, 0755 instead of "
       "0700",
       "xcb", false},
      {QtWarningMsg, "Vintra: Certificate refused for https://127.0.0.1:8443: Invalid certificate",
       "offscreen", false},
      {QtWarningMsg, "qt.qpa.xcb: could not connect to display :5", "", false},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(IsKnownHarmlessMessage(test.type, QString::fromUtf8(test.message),
                                     QString::fromLatin1(test.platform)),
              test.leftOut)
        << test.message << " on " << test.platform;
  }
}

QString Hex(const char* text) { return QString::fromLatin1(QByteArray(text).toHex()); }

// The real program, offscreen, in a session without a runtime folder (and, run as root, without
// the browser sandbox), plays one account unattended against the service: start-up, dashboard,
// login, game window and the game's result, which ends the program.
TEST(QuietTerminalTest, AnUnattendedGameFromStartToEndPrintsNothing) {
  QTemporaryDir home;
  QTemporaryDir serviceData;
  const QString resources = serviceData.filePath(QStringLiteral("resources"));
  ASSERT_TRUE(QDir().mkpath(resources));
  ASSERT_TRUE(QFile::copy(QStringLiteral(VINTRA_GAME_MOVIE_FILE), resources + "/proxyv2.bin"));
  service::test::RunningService service(serviceData.path(), resources, /*publisherSandbox=*/true);
  service.addServer(QStringLiteral("1"), QStringLiteral("Server 1"));
  service.addSandboxAccount(QStringLiteral("demo"), QStringLiteral("demo123"));

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  environment.insert(QStringLiteral("HOME"), home.path());
  environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  const QString idHost = service.sandboxIdHost();
  const QString sha256 = service.certificateSha256();
  const std::pair<const char*, QString> settings[] = {
      {"VINTRA_SERVICE_BASEURL", service.origin()},
      {"VINTRA_SERVICE_PINNEDSHA256", sha256},
      {"VINTRA_PUBLISHER_IDHOST", idHost},
      {"VINTRA_PUBLISHER_SSOHOST", service.sandboxSsoHost()},
      {"VINTRA_PUBLISHER_PINNEDSHA256", sha256},
      {"VINTRA_PUBLISHER_GAMECONFIGURL", "https://" + idHost + "/game/%1/config.xml"},
  };
  for (const auto& [name, value] : settings) environment.insert(QString::fromLatin1(name), value);

  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(VINTRA_PROGRAM_PATH),
                {QStringLiteral("-auto=%1|%2||%3|%4")
                     .arg(Hex("demo"), Hex("demo123"), Hex("1"), Hex("autoout"))});
  ASSERT_TRUE(program.waitForFinished(120000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0) << "the game's result ends the program";
  EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()).toStdString(), "");
  EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()).toStdString(), "");
}

}  // namespace
}  // namespace vintra
