// One side of the game window's running cost, in a process of its own so that its memory is its
// own: it plays the movie for a while, then measures its process tree (this process and the
// browser engine's processes under it) over a window of play, and prints
//   COST cpu_cores=<cores busy on average> pss_mb=<proportional set size at the end>
// Sides: "game-window", a game window (TGameClient) playing the movie as its development movie
// with the Ruffle host; "bare-view", a bare QWebEngineView on a plain page that plays the same
// movie with the same Ruffle files from an HTTP server on 127.0.0.1. Both give the movie the same
// start-up variables; their configuration address is on 127.0.0.1 and refuses, so neither side's
// movie reaches any network. Arguments: side, movie file, player code folder, seconds to measure.
// The platform is the environment's (QT_QPA_PLATFORM; offscreen when unset).
#include <httplib.h>
#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cstdio>
#include <memory>
#include <thread>

#include "base/command_line.h"
#include "game/game_start_values.h"
#include "game/tool_module_calls.h"
#include "gui/browser/browser_engine_output.h"
#include "gui/desktop/child_window_owner.h"
#include "gui/flash_player/flash_player_scheme.h"
#include "gui/flash_player/ruffle_players.h"
#include "gui/game_window/game_client_form.h"
#include "login/login_values.h"
#include "storage/resource_manager.h"
#include "support/process_tree.h"

namespace {

constexpr int kSettleMs = 8000;

// --- the game window ----------------------------------------------------------------------------

class QuietOwner final : public vintra::ChildWindowOwner {
 public:
  QWidget& ownerWidget() override { return widget_; }
  void OnChildCreate() override {}
  void OnChildClose() override {}

 private:
  QWidget widget_;
};

struct GameWindowSide {
  explicit GameWindowSide(const QString& playerFolder) {
    auto players = std::make_unique<vintra::RufflePlayers>(vintra::ToolModuleHostFunctions());
    players->SetPlayerCode(playerFolder);
    vintra::installFlashPlayers(std::move(players));
    window =
        std::make_unique<vintra::TGameClient>(owner, vintra::TResourceManager::Instance(), [] {});
  }
  ~GameWindowSide() {
    window.reset();
    vintra::installFlashPlayers(nullptr);
  }

  QuietOwner owner;
  std::unique_ptr<vintra::TGameClient> window;
};

// --- the bare view ------------------------------------------------------------------------------

// The host functions the movie calls exist and do nothing.
const char kBarePage[] = R"(<!doctype html>
<html>
<head>
<meta charset="utf-8">
<style>
  html, body { margin: 0; padding: 0; width: 100%; height: 100%; overflow: hidden; background: #000; }
  ruffle-player { display: block; width: 100%; height: 100%; }
</style>
<script>
  window.RufflePlayer = { config: { polyfills: false } };
  window.printLog = () => {};
  window._tool_client_msg = () => {};
</script>
<script src="code/ruffle.js"></script>
</head>
<body></body>
</html>
)";

struct BareViewSide {
  BareViewSide(const QString& moviePath, const QString& playerFolder, const QString& flashVars) {
    QFile movieFile(moviePath);
    if (!movieFile.open(QIODevice::ReadOnly)) std::abort();
    server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    server.set_mount_point("/code", playerFolder.toStdString());
    server.Get("/index.html", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(kBarePage, "text/html; charset=utf-8");
    });
    server.Get("/movie.swf", [movie = movieFile.readAll().toStdString()](
                                 const httplib::Request&, httplib::Response& response) {
      response.set_content(movie, "application/x-shockwave-flash");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) std::abort();
    serving = std::thread([this] { server.listen_after_bind(); });

    // The options the game window's player gives its movie.
    const QJsonObject options{
        {"url", "/movie.swf"}, {"parameters", flashVars}, {"allowScriptAccess", true},
        {"autoplay", "on"},    {"splashScreen", false},   {"unmuteOverlay", "hidden"},
        {"quality", "low"},    {"wmode", "direct"},       {"backgroundColor", "#ffcccc"}};
    const QString start =
        QStringLiteral(
            "const player = RufflePlayer.newest().createPlayer();"
            "document.body.appendChild(player); player.ruffle().load(%1);")
            .arg(QString::fromUtf8(QJsonDocument(options).toJson(QJsonDocument::Compact)));
    auto* page = new QWebEnginePage(&view);
    page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    view.setPage(page);
    QObject::connect(page, &QWebEnginePage::loadFinished, page, [page, start](bool ok) {
      if (ok) page->runJavaScript(start);
    });
    view.resize(1000, 600);
    view.show();
    view.load(QUrl(QStringLiteral("http://127.0.0.1:%1/index.html").arg(port)));
  }
  ~BareViewSide() {
    server.stop();
    serving.join();
  }

  QWebEngineView view;
  httplib::Server server;
  std::thread serving;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s game-window|bare-view MOVIE PLAYER_FOLDER SECONDS\n", argv[0]);
    return 2;
  }
  const QString side = QString::fromLocal8Bit(argv[1]);
  const QString moviePath = QString::fromLocal8Bit(argv[2]);
  const QString playerFolder = QString::fromLocal8Bit(argv[3]);
  const int seconds = QString::fromLocal8Bit(argv[4]).toInt();

  // Vintra's files in a folder of this run; the movie's configuration address refuses at once.
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
  qputenv("VINTRA_GAME_DEVELOPMENTMOVIE", moviePath.toLocal8Bit());
  qputenv("VINTRA_PUBLISHER_GAMECONFIGURL", "http://127.0.0.1:1/config-%1.xml");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  vintra::QuietBrowserEngineOutput();
  vintra::FlashPlayerScheme::Register();
  QApplication application(argc, argv);

  vintra::SetRawCommandLine({QStringLiteral("vintra"), QStringLiteral("-local=1")});
  vintra::ZingUsername = QStringLiteral("player01");
  vintra::ZingServerId = QStringLiteral("12");
  vintra::ZingGameKey = QStringLiteral("K");
  const QString flashVars =
      vintra::GameFlashVars({vintra::ZingUsername, vintra::ZingGameKey, vintra::ZingServerId, 0,
                             QDateTime::currentDateTime()});

  std::unique_ptr<GameWindowSide> gameWindow;
  std::unique_ptr<BareViewSide> bareView;
  if (side == QLatin1String("game-window")) {
    gameWindow = std::make_unique<GameWindowSide>(playerFolder);
  } else if (side == QLatin1String("bare-view")) {
    bareView = std::make_unique<BareViewSide>(moviePath, playerFolder, flashVars);
  } else {
    std::fprintf(stderr, "unknown side %s\n", argv[1]);
    return 2;
  }

  long long startTicks = 0;
  QTimer::singleShot(kSettleMs, [&] { startTicks = vintra::bench::TreeTicks(getpid()); });
  QTimer::singleShot(kSettleMs + seconds * 1000, [&] {
    const double busy = static_cast<double>(vintra::bench::TreeTicks(getpid()) - startTicks) /
                        static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
    std::printf("COST cpu_cores=%.4f pss_mb=%.1f\n", busy, vintra::bench::TreePssMb(getpid()));
    std::fflush(stdout);
    QApplication::quit();
  });
  const int code = QApplication::exec();
  gameWindow.reset();
  bareView.reset();
  return code;
}
