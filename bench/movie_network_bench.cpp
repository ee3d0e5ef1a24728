// The game movie's network against the browser's own, measured by the movie itself (the network
// probe movie in its bench mode reports, in milliseconds, each load of a 4 MiB asset and the time
// of 200 sequential socket round trips):
//  - ours: a RufflePlayers control at home on a host of the Flash era (no CORS headers): the asset
//    comes through Vintra's native network, the socket through the bridge to a TCP echo server that
//    answers the socket policy;
//  - reference: a bare browser view running the same player and movie from a local HTTP server,
//    the asset fetched by the page from a host that sends CORS headers, the socket declared as a
//    socket proxy straight to a WebSocket echo server.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "codec/flash_packet.h"
#include "gui/flash_player/flash_player_scheme.h"
#include "gui/flash_player/ruffle_players.h"
#include "support/browser_application.h"
#include "support/flash_game_server.h"
#include "support/ratio.h"

namespace {

// The limit applies to each wait by itself: a reference round waits twice, once for the page and
// once for the movie.
constexpr int kWaitLimitMs = 120000;
constexpr int kLoads = 5;
constexpr int kPings = 200;
const QRect kPlayerBounds(0, 0, 400, 300);


// The text is 4194304 bytes of 'a'. Both sides' hosts serve this one string, so the loads compare
// equal content.
const std::string& Asset() {
  static const std::string asset(4 << 20, 'a');
  return asset;
}

// A plain HTTP server on a free loopback port, with or without CORS headers.
class Host {
 public:
  explicit Host(bool cors) {
    // With no-store the browser may not keep the answer, so each repeated load of the asset has to
    // cross the network again instead of coming from a cache.
    server_.set_default_headers(cors ? httplib::Headers{{"Access-Control-Allow-Origin", "*"}, {"Cache-Control", "no-store"}}
                                     : httplib::Headers{{"Cache-Control", "no-store"}});
    // Browsers compile WebAssembly while it streams in only when it arrives with this content
    // type.
    server_.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    // The port is bound here and not in start(), so url() is already valid while routes are being
    // set up. The probe's configuration relies on that, since it carries the asset's address
    // before the host runs.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) std::abort();
  }
  ~Host() {
    // listen_after_bind returns only once the server is stopped, so stopping has to come before
    // joining. A host that was never started has no thread to join.
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  void serve(const std::string& path, std::string body, const char* type) {
    // The handler owns its copy of the body, but of the type it keeps only the pointer, so the
    // type must outlive the host; callers pass literals. Register routes before start(), as the
    // handlers run on the server's threads.
    server_.Get(path, [body = std::move(body), type](const httplib::Request&, httplib::Response& response) {
      response.set_content(body, type);
    });
  }
  void mount(const std::string& prefix, const char* folder) { server_.set_mount_point(prefix, folder); }
  void start() {
    // Listening blocks, so it gets a thread of its own and leaves the Qt event loop free for the
    // player.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  QString url(const std::string& path) const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port_) + QString::fromStdString(path);
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

std::string ProbeConfig(const QString& asset, int socketPort) {
  // Each arg() call fills the lowest marker left, so the calls must stay in the order of %1 to %4.
  return QStringLiteral(R"(<config><probe benchAsset="%1" benchLoads="%2" benchPings="%3" )"
                        R"(socketHost="127.0.0.1" socketPort="%4"/></config>)")
      .arg(asset)
      .arg(kLoads)
      .arg(kPings)
      .arg(socketPort)
      .toStdString();
}

// What the probe reported in one run: the sum of its asset loads and the time of its pings.
struct Figures {
  double loadsMs = 0;
  // Below zero means not reported yet. Both sides wait for a value of at least 0, so the pings'
  // report is what ends a run.
  double pingsMs = -1;
  int loads = 0;
};

// Shared by both sides so that reports are read alike. A load's outcome starts with its
// milliseconds, up to the first space: "12.5 x" adds 12.5. Other steps are ignored. Loads reported
// after the pings would miss the sum, because the wait is over by then.
void Note(Figures& figures, const QString& step, const QString& outcome) {
  if (step == QLatin1String("load")) {
    figures.loadsMs += outcome.section(u' ', 0, 0).toDouble();
    ++figures.loads;
  } else if (step == QLatin1String("pings")) {
    figures.pingsMs = outcome.toDouble();
  }
}

// Checks the condition every 5 ms inside a nested event loop, which keeps browser, sockets and
// callbacks running meanwhile. The polling step does not blur the figures, since the movie takes
// the times itself. Asking once more at the end tells success from a timeout.
bool RunUntil(const std::function<bool()>& done) {
  QEventLoop loop;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  tick.start(5);
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  limit.start(kWaitLimitMs);
  loop.exec();
  return done();
}

// --- ours -------------------------------------------------------------------------------------

Figures PlayOurs() {
  // Players, game server and home host are made in the first round and reused by later ones; only
  // the window and its control are new each time. The browser application has to exist before the
  // players are made.
  static vintra::RufflePlayers* players = [] {
    vintra::bench::EnsureBrowserApplication();
    auto* made = new vintra::RufflePlayers({QStringLiteral("printLog")});
    made->SetPlayerCode(QStringLiteral(VINTRA_FLASH_PLAYER_DIR));
    return made;
  }();
  static vintra::FlashGameServer* game = new vintra::FlashGameServer("127.0.0.1", "*");
  // Made after the game server, because the configuration names that server's port.
  static Host* home = [] {
    auto* host = new Host(false);
    host->serve("/asset.bin", Asset(), "application/octet-stream");
    host->serve("/config.xml", ProbeConfig(host->url("/asset.bin"), game->port()), "text/xml");
    host->start();
    return host;
  }();

  // Declared before the control so that it is destroyed after it, being the control's owner.
  QWidget owner;
  owner.resize(kPlayerBounds.size());
  owner.show();
  const std::unique_ptr<vintra::FlashPlayerControl> control = players->CreateControl(&owner);
  control->SetBounds(kPlayerBounds);
  control->SetAllowScriptAccess(QStringLiteral("always"));
  control->SetFlashVars(QStringLiteral("mode=bench&config=") + home->url("/config.xml"));
  Figures figures;
  // Set before LoadMovie, so that no report of the movie can come too early to be heard.
  control->SetOnFlashCall([&](const QString& request) {
    vintra::TFlashPacket packet = vintra::TFlashPacket::FromXML(request);
    // Each GetString takes the packet's next argument. The step is read in a statement of its own
    // because C++ does not fix the order in which a call's arguments are evaluated.
    const QString step = packet.GetString();
    Note(figures, step, packet.GetString());
  });
  control->LoadMovie(0, vintra::bench::ReadFileOrAbort(QStringLiteral(VINTRA_BENCH_PROBE_MOVIE)));
  if (!RunUntil([&] { return figures.pingsMs >= 0; })) std::abort();
  return figures;
}

// --- reference --------------------------------------------------------------------------------

const char kReferencePage[] = R"(<!doctype html>
<html><head><meta charset="utf-8">
<script src="qwebchannel.js"></script>
<script>
  window.RufflePlayer = { config: { polyfills: false } };
  let host = null;
  new QWebChannel(qt.webChannelTransport, (channel) => { host = channel.objects.bench; });
  window.printLog = (step, outcome) => { if (host) host.report(step, outcome); };
</script>
<script src="code/ruffle.js"></script>
</head><body></body></html>
)";

// The page's printLog reaches this object as "bench" over the web channel. Calling report from
// script needs the meta-object, and since the class lives in a .cpp file, the .moc include at the
// end supplies it.
class Reports : public QObject {
  Q_OBJECT

 public:
  Figures figures;

 public Q_SLOTS:
  void report(const QString& step, const QString& outcome) { Note(figures, step, outcome); }
};

// Answers every message with the same text, "PING" turned into "PONG".
class WebSocketEcho {
 public:
  WebSocketEcho() : server_(QStringLiteral("echo"), QWebSocketServer::NonSecureMode) {
    QObject::connect(&server_, &QWebSocketServer::newConnection, [this] {
      QWebSocket* socket = server_.nextPendingConnection();
      // The message is taken by value, so replace can edit it in place before it goes back.
      QObject::connect(socket, &QWebSocket::binaryMessageReceived, socket, [socket](QByteArray message) {
        socket->sendBinaryMessage(message.replace("PING", "PONG"));
      });
      // Sockets would otherwise stay with the server, one more for each round played.
      QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    });
    if (!server_.listen(QHostAddress::LocalHost, 0)) std::abort();
  }
  QString url() const { return QStringLiteral("ws://127.0.0.1:%1").arg(server_.serverPort()); }

 private:
  QWebSocketServer server_;
};

Figures PlayReference() {
  static constexpr int kSocketPort = 9100;
  // Page and data have different ports and thus different origins, which is why only the data host
  // needs CORS headers.
  struct Reference {
    Host page{false};
    Host data{true};
    WebSocketEcho echo;
    QWebEngineProfile* profile = new QWebEngineProfile;
  };
  static Reference* reference = [] {
    vintra::bench::EnsureBrowserApplication();
    auto* made = new Reference;
    made->page.serve("/index.html", kReferencePage, "text/html; charset=utf-8");
    made->page.serve("/qwebchannel.js", vintra::bench::ReadFileOrAbort(QStringLiteral(":/qtwebchannel/qwebchannel.js")).toStdString(),
                     "text/javascript");
    made->page.serve("/movie.swf", vintra::bench::ReadFileOrAbort(QStringLiteral(VINTRA_BENCH_PROBE_MOVIE)).toStdString(),
                     "application/x-shockwave-flash");
    made->page.mount("/code", VINTRA_FLASH_PLAYER_DIR);
    made->page.start();
    made->data.serve("/asset.bin", Asset(), "application/octet-stream");
    made->data.serve("/config.xml", ProbeConfig(made->data.url("/asset.bin"), kSocketPort), "text/xml");
    made->data.start();
    return made;
  }();

  // Reports and channel come before the view, so they outlive it and the page it owns.
  Reports reports;
  QWebChannel channel;
  channel.registerObject(QStringLiteral("bench"), &reports);
  QWebEngineView view;
  auto* page = new QWebEnginePage(reference->profile, &view);
  // The page's first script uses qt.webChannelTransport, so the channel must be in place before
  // loading.
  page->setWebChannel(&channel);
  view.setPage(page);
  view.resize(kPlayerBounds.size());
  view.show();
  bool loaded = false;
  // A failed load leaves the flag false, so the wait runs to its limit and the program aborts.
  QObject::connect(page, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
  view.load(reference->page.url("/index.html"));
  if (!RunUntil([&] { return loaded; })) std::abort();
  // Runs only after the page has loaded, because RufflePlayer.newest comes from ruffle.js.
  page->runJavaScript(QStringLiteral(R"(
    const player = RufflePlayer.newest().createPlayer();
    document.body.appendChild(player);
    player.ruffle().load({ url: "/movie.swf", allowScriptAccess: true, autoplay: "on", splashScreen: false,
                           parameters: "mode=bench&config=%1",
                           socketProxy: [{ host: "127.0.0.1", port: %2, proxyUrl: "%3" }] });)")
                          .arg(reference->data.url("/config.xml"))
                          .arg(kSocketPort)
                          .arg(reference->echo.url()));
  if (!RunUntil([&] { return reports.figures.pingsMs >= 0; })) std::abort();
  return reports.figures;
}

// Manual time is given in seconds: 250 ms becomes 0.25.
void SetTime(benchmark::State& state, double milliseconds) { state.SetIterationTime(milliseconds / 1000); }

// Each round plays the whole movie but keeps one figure, here the sum of five loads, 20 MiB.
// Starting the player is not part of it.
void BM_MovieAssetNative(benchmark::State& state) {
  for (auto _ : state) SetTime(state, PlayOurs().loadsMs);
}
void BM_MovieAssetDirectReference(benchmark::State& state) {
  for (auto _ : state) SetTime(state, PlayReference().loadsMs);
}
void BM_MovieSocketBridge(benchmark::State& state) {
  for (auto _ : state) SetTime(state, PlayOurs().pingsMs);
}
void BM_MovieSocketDirectReference(benchmark::State& state) {
  for (auto _ : state) SetTime(state, PlayReference().pingsMs);
}

// Each round plays a whole player, so a few single rounds, the best of them counted.
#define VINTRA_PLAYER_ROUNDS(name) \
  BENCHMARK(name)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)
VINTRA_PLAYER_ROUNDS(BM_MovieAssetNative);
VINTRA_PLAYER_ROUNDS(BM_MovieAssetDirectReference);
VINTRA_PLAYER_ROUNDS(BM_MovieSocketBridge);
VINTRA_PLAYER_ROUNDS(BM_MovieSocketDirectReference);

// Each may take at most 1.2 times the reference's time.
constexpr double kTarget = 1 / 1.2;
// The ratio is the reference's time over ours: 100 ms against 120 ms gives 0.833, just the target.
// The titles spell out 5 loads and 200 round trips, so change them along with kLoads and kPings.
const vintra::bench::RatioPair kAssetRatio{"Movie asset of 4 MiB, 5 loads", "BM_MovieAssetNative",
                                           "BM_MovieAssetDirectReference", kTarget};
const vintra::bench::RatioPair kSocketRatio{"Movie socket, 200 round trips", "BM_MovieSocketBridge",
                                            "BM_MovieSocketDirectReference", kTarget};

}  // namespace

#include "movie_network_bench.moc"
