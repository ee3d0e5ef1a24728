// Bytes to first frame of the Flash player: how long the game window's player takes from being
// handed a movie's bytes to the movie's first script call reaching native code.
//  - ours: a RufflePlayers control, fresh in a fresh window each round, its page loaded, timed
//    from LoadMovie to the first call the control raises;
//  - reference: a bare browser view on a plain page served over HTTP on 127.0.0.1, the player
//    script and the movie from the same server, timed from creating and loading a player by
//    script to the movie's first call.
// On both sides the movie calls a page function that forwards the call to native code through
// a web channel, so both observe the first call the same way. The movie (movies/FirstFrame.hx)
// calls its host from its first frame. Nothing is cached between rounds on either side.
//
// The join: how long a game window waits from asking for a player to its movie's first call.
//  - ours: RufflePlayers keeping a player ready (as on the server selector), timed from
//    CreateControl on a ready page with its code compiled, plus LoadMovie, to the first call;
//  - reference: a cold bare browser view, timed from loading the plain page to the first call
//    of the movie the page starts as soon as it has loaded.
// Target: twice as quick as the cold page.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QPointer>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "gui/flash_player/flash_player_page.h"
#include "gui/flash_player/flash_player_scheme.h"
#include "gui/flash_player/ruffle_player_control.h"
#include "gui/flash_player/ruffle_players.h"
#include "support/browser_application.h"
#include "support/ratio.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWaitLimitMs = 60000;
const QRect kPlayerBounds(0, 0, 400, 300);


const QByteArray& Movie() {
  static const QByteArray movie = vintra::bench::ReadFileOrAbort(QStringLiteral(VINTRA_BENCH_MOVIE));
  return movie;
}

// Runs `loop` until `done` holds or the wait limit passes; says whether `done` holds.
bool RunUntil(QEventLoop& loop, const std::function<bool()>& done) {
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  limit.start(kWaitLimitMs);
  while (!done() && limit.isActive()) loop.exec();
  return done();
}

double SecondsSince(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double>(end - start).count();
}

// Waits until the players' page has loaded.
bool PlayerPageLoaded(vintra::FlashPlayerPage& page) {
  QEventLoop loop;
  QObject::connect(&page, &vintra::FlashPlayerPage::playerPageLoaded, &loop, &QEventLoop::quit);
  return RunUntil(loop, [&] { return page.IsPlayerPageLoaded(); });
}

// Waits until the players' page has compiled its player code, asking it one question at a time.
bool PlayerCodeCompiled(vintra::FlashPlayerPage& page) {
  QEventLoop loop;
  const auto compiled = std::make_shared<bool>(false);
  const auto ask = [&page, compiled, &loop] {
    page.runJavaScript(QStringLiteral("vintraPlayerCode.compiled"),
                       [compiled, loop = QPointer<QEventLoop>(&loop)](const QVariant& result) {
                         *compiled = result.toBool();
                         if (loop) loop->quit();
                       });
  };
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  limit.start(kWaitLimitMs);
  while (!*compiled && limit.isActive()) {
    ask();
    loop.exec();
    if (!*compiled) {
      QTimer::singleShot(20, &loop, &QEventLoop::quit);
      loop.exec();
    }
  }
  return *compiled;
}

// --- ours -------------------------------------------------------------------------------------

vintra::RufflePlayers& Players() {
  static vintra::RufflePlayers* players = [] {
    vintra::bench::EnsureBrowserApplication();
    auto* made =
        new vintra::RufflePlayers({QStringLiteral("_tool_client_msg"), QStringLiteral("printLog")});
    made->SetPlayerCode(QStringLiteral(VINTRA_FLASH_PLAYER_DIR));
    return made;
  }();
  return *players;
}

void BM_PlayerControlFirstCall(benchmark::State& state) {
  vintra::RufflePlayers& players = Players();
  const QByteArray& movie = Movie();
  for (auto _ : state) {
    QWidget owner;
    owner.resize(kPlayerBounds.size());
    owner.show();
    const std::unique_ptr<vintra::FlashPlayerControl> control = players.CreateControl(&owner);
    control->SetBounds(kPlayerBounds);
    control->SetAllowScriptAccess(QStringLiteral("always"));

    QEventLoop loop;
    std::optional<Clock::time_point> firstCall;
    control->SetOnFlashCall([&](const QString&) {
      if (!firstCall) firstCall = Clock::now();
      loop.quit();
    });
    auto* page = static_cast<vintra::FlashPlayerPage*>(
        static_cast<vintra::RufflePlayerControl&>(*control).view()->page());
    if (!PlayerPageLoaded(*page)) {
      state.SkipWithError("the player page did not load");
      break;
    }

    const Clock::time_point start = Clock::now();
    control->LoadMovie(0, movie);
    if (!RunUntil(loop, [&] { return firstCall.has_value(); })) {
      state.SkipWithError("the movie never called its host");
      break;
    }
    state.SetIterationTime(SecondsSince(start, *firstCall));
  }
}

void BM_ReadyPlayerJoinFirstCall(benchmark::State& state) {
  vintra::RufflePlayers& players = Players();
  const QByteArray& movie = Movie();
  players.KeepPlayerReady(true);
  for (auto _ : state) {
    vintra::FlashPlayerPage* ready = players.ReadyPage();
    if (ready == nullptr || !PlayerCodeCompiled(*ready)) {
      state.SkipWithError("no player was made ready");
      break;
    }
    QWidget owner;
    owner.resize(kPlayerBounds.size());
    owner.show();
    QEventLoop loop;
    std::optional<Clock::time_point> firstCall;
    const Clock::time_point start = Clock::now();
    const std::unique_ptr<vintra::FlashPlayerControl> control = players.CreateControl(&owner);
    control->SetBounds(kPlayerBounds);
    control->SetAllowScriptAccess(QStringLiteral("always"));
    control->SetOnFlashCall([&](const QString&) {
      if (!firstCall) firstCall = Clock::now();
      loop.quit();
    });
    control->LoadMovie(0, movie);
    if (!RunUntil(loop, [&] { return firstCall.has_value(); })) {
      state.SkipWithError("the movie never called its host");
      break;
    }
    state.SetIterationTime(SecondsSince(start, *firstCall));
  }
  players.KeepPlayerReady(false);
}

// --- reference --------------------------------------------------------------------------------

// The page function the movie calls hands each call to the channel object, as ours does.
const char kReferencePage[] = R"(<!doctype html>
<html>
<head>
<meta charset="utf-8">
<style>
  html, body { margin: 0; padding: 0; width: 100%; height: 100%; overflow: hidden; background: #000; }
  ruffle-player { display: block; width: 100%; height: 100%; }
</style>
<script src="qwebchannel.js"></script>
<script>
  window.RufflePlayer = { config: { polyfills: false } };
  let host = null;
  const waiting = [];
  new QWebChannel(qt.webChannelTransport, (channel) => {
    host = channel.objects.bench;
    for (const [name, args] of waiting.splice(0)) host.flashCall(name, args);
  });
  window.printLog = (...args) => {
    if (host) host.flashCall("printLog", args);
    else waiting.push(["printLog", args]);
  };
</script>
<script src="code/ruffle.js"></script>
</head>
<body></body>
</html>
)";

const char kStartPlayer[] = R"(
  const player = RufflePlayer.newest().createPlayer();
  document.body.appendChild(player);
  player.ruffle().load({ url: "/movie.swf", allowScriptAccess: true, autoplay: "on",
                         splashScreen: false });
)";

// The page, the channel script, the player code and the movie, served on a free loopback port.
class ReferenceServer {
 public:
  ReferenceServer() {
    server_.set_default_headers({{"Cache-Control", "no-store"}});
    server_.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    server_.set_mount_point("/code", VINTRA_FLASH_PLAYER_DIR);
    Serve("/index.html", QByteArray(kReferencePage), "text/html; charset=utf-8");
    Serve("/qwebchannel.js", vintra::bench::ReadFileOrAbort(QStringLiteral(":/qtwebchannel/qwebchannel.js")),
          "text/javascript");
    Serve("/movie.swf", Movie(), "application/x-shockwave-flash");
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) std::abort();
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~ReferenceServer() {
    server_.stop();
    thread_.join();
  }

  QUrl PageUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/index.html").arg(port_)); }

 private:
  void Serve(const std::string& path, const QByteArray& body, const char* contentType) {
    server_.Get(path, [body = body.toStdString(), contentType](const httplib::Request&,
                                                               httplib::Response& response) {
      response.set_content(body, contentType);
    });
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// What the reference page's channel calls.
class FirstCallReceiver : public QObject {
  Q_OBJECT

 public:
  std::function<void()> onCall;

 public Q_SLOTS:
  void flashCall(const QString&, const QJsonArray&) {
    if (onCall) onCall();
  }
};

struct Reference {
  ReferenceServer server;
  // Kept in memory only, as the players' profile is.
  QWebEngineProfile* profile = new QWebEngineProfile;
};

Reference& TheReference() {
  // The application first: the profile and the channel script need it.
  static Reference* reference = [] {
    vintra::bench::EnsureBrowserApplication();
    return new Reference;
  }();
  return *reference;
}

void BM_BareRuffleViewFirstCallReference(benchmark::State& state) {
  Reference& reference = TheReference();
  for (auto _ : state) {
    FirstCallReceiver receiver;
    QWebChannel channel;
    channel.registerObject(QStringLiteral("bench"), &receiver);
    QWebEngineView view;
    auto* page = new QWebEnginePage(reference.profile, &view);
    page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    page->setWebChannel(&channel);
    view.setPage(page);
    view.resize(kPlayerBounds.size());
    view.show();

    QEventLoop loop;
    std::optional<Clock::time_point> firstCall;
    receiver.onCall = [&] {
      if (!firstCall) firstCall = Clock::now();
      loop.quit();
    };
    bool loaded = false;
    QObject::connect(page, &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
      loaded = ok;
      loop.quit();
    });
    view.load(reference.server.PageUrl());
    if (!RunUntil(loop, [&] { return loaded; })) {
      state.SkipWithError("the reference page did not load");
      break;
    }

    const Clock::time_point start = Clock::now();
    page->runJavaScript(QString::fromLatin1(kStartPlayer));
    if (!RunUntil(loop, [&] { return firstCall.has_value(); })) {
      state.SkipWithError("the movie never called the reference page");
      break;
    }
    state.SetIterationTime(SecondsSince(start, *firstCall));
  }
}

void BM_ColdBareRufflePageFirstCallReference(benchmark::State& state) {
  Reference& reference = TheReference();
  for (auto _ : state) {
    FirstCallReceiver receiver;
    QWebChannel channel;
    channel.registerObject(QStringLiteral("bench"), &receiver);
    QEventLoop loop;
    std::optional<Clock::time_point> firstCall;
    receiver.onCall = [&] {
      if (!firstCall) firstCall = Clock::now();
      loop.quit();
    };
    const Clock::time_point start = Clock::now();
    QWebEngineView view;
    auto* page = new QWebEnginePage(reference.profile, &view);
    page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    page->setWebChannel(&channel);
    view.setPage(page);
    view.resize(kPlayerBounds.size());
    view.show();
    QObject::connect(page, &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
      if (ok) page->runJavaScript(QString::fromLatin1(kStartPlayer));
    });
    view.load(reference.server.PageUrl());
    if (!RunUntil(loop, [&] { return firstCall.has_value(); })) {
      state.SkipWithError("the movie never called the reference page");
      break;
    }
    state.SetIterationTime(SecondsSince(start, *firstCall));
  }
}

// Each round loads a whole player (1-2 s), so a few single rounds, the best of them counted.
BENCHMARK(BM_PlayerControlFirstCall)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRuffleViewFirstCallReference)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ReadyPlayerJoinFirstCall)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdBareRufflePageFirstCallReference)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

const vintra::bench::RatioPair kFirstCallRatio{"Flash player bytes to first call",
                                               "BM_PlayerControlFirstCall",
                                               "BM_BareRuffleViewFirstCallReference"};
const vintra::bench::RatioPair kJoinRatio{"Join on a ready player to first call",
                                          "BM_ReadyPlayerJoinFirstCall",
                                          "BM_ColdBareRufflePageFirstCallReference", 2.0};

}  // namespace

#include "player_start_bench.moc"
