// The launcher's start: from starting the program to its dashboard's last script, against a bare
// browser view showing the same dashboard page. The last script is the page's request for the
// account list, which it makes once the launcher's state script (onloaded) has run; each round
// times the start of the process to the service's log line of that request.
//  - ours: the vintra program, started fresh with an empty home folder against the service;
//  - reference: bare_dashboard_side, a QWebEngineView loading the dashboard and then calling the
//    page's onloaded itself (bench/support/bare_dashboard_side.cpp).
// Each round also takes the process tree's proportional set size a second after the mark. The
// service is the real one on a loopback port, started once. Run with
// --benchmark_enable_random_interleaving=true so that the two sides' rounds take turns.
// Targets: at most 1.03x the bare view's time and 1.05x its memory.
#include <benchmark/benchmark.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "support/process_tree.h"
#include "support/ratio.h"

namespace {

constexpr int kMarkWaitMs = 60000;
constexpr int kMemorySettleMs = 1000;
constexpr int kQuietMs = 300;

// The service on a loopback port with a fresh data folder, its log read as it comes.
class Service {
 public:
  Service() {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QStringLiteral(VINTRA_SERVICE_PROGRAM),
                   {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                    data_.path()});
    origin_ = QString::fromUtf8(valueAfter("listening "));
  }
  ~Service() {
    process_.kill();
    process_.waitForFinished();
  }

  bool ready() const { return !origin_.isEmpty() && !fingerprint_.isEmpty(); }
  const QString& origin() const { return origin_; }
  const QByteArray& fingerprint() const { return fingerprint_; }

  // Reads what the service logged so far, and what comes within a short while: the requests a
  // side made before it was ended.
  void skipLog() {
    do {
      while (process_.canReadLine()) process_.readLine();
    } while (process_.waitForReadyRead(kQuietMs));
  }

  // Whether a request for the path shows in the log within the time; only lines not read yet
  // count.
  bool awaitRequest(const QByteArray& path) {
    return !lineWith("\"path\":\"" + path + "\"").isEmpty();
  }

 private:
  QByteArray valueAfter(const QByteArray& prefix) {
    const QByteArray line = lineWith(prefix);
    return line.mid(line.indexOf(prefix) + prefix.size()).trimmed();
  }

  // The next line holding the text, or nothing when none comes in time.
  QByteArray lineWith(const QByteArray& text) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kMarkWaitMs) {
      while (process_.canReadLine()) {
        const QByteArray line = process_.readLine();
        if (line.startsWith("certificate sha256 ")) fingerprint_ = line.mid(19).trimmed();
        if (line.contains(text)) return line;
      }
      if (process_.state() == QProcess::NotRunning) return {};
      process_.waitForReadyRead(100);
    }
    return {};
  }

  QTemporaryDir data_;
  QProcess process_;
  QString origin_;
  QByteArray fingerprint_;
};

Service& TheService() {
  static Service service;
  return service;
}

// Ends a side and every process it started.
void EndTree(const QProcess& process) {
  for (const int pid : vintra::bench::ProcessTree(static_cast<int>(process.processId()))) {
    kill(pid, SIGKILL);
  }
}

void MeasureStart(benchmark::State& state, const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& extra) {
  Service& service = TheService();
  if (!service.ready()) {
    state.SkipWithError("the service did not start");
    return;
  }
  for (auto _ : state) {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    for (const QString& name : extra.keys()) environment.insert(name, extra.value(name));
    service.skipLog();
    QProcess side;
    side.setProcessEnvironment(environment);
    side.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer started;
    started.start();
    side.start(program, arguments);
    const bool marked = service.awaitRequest("/api/zusername/list");
    const double seconds = static_cast<double>(started.nsecsElapsed()) / 1e9;
    QThread::msleep(kMemorySettleMs);
    const double pssMb = vintra::bench::TreePssMb(static_cast<int>(side.processId()));
    EndTree(side);
    side.waitForFinished();
    if (!marked) {
      state.SkipWithError("the dashboard did not ask for its account list");
      break;
    }
    state.SetIterationTime(seconds);
    state.counters["pss_mb"] = pssMb;
  }
}

void BM_LauncherStart(benchmark::State& state) {
  const Service& service = TheService();
  QProcessEnvironment pointed;
  pointed.insert(QStringLiteral("VINTRA_SERVICE_BASEURL"), service.origin());
  pointed.insert(QStringLiteral("VINTRA_SERVICE_PINNEDSHA256"),
                 QString::fromLatin1(service.fingerprint()));
  MeasureStart(state, QStringLiteral(VINTRA_PROGRAM), {}, pointed);
}

void BM_BareDashboardStartReference(benchmark::State& state) {
  const Service& service = TheService();
  MeasureStart(state, QStringLiteral(VINTRA_BARE_DASHBOARD_SIDE),
               {service.origin() + QStringLiteral("/clientui/hybrid/index.html?t=1"),
                service.origin(), QString::fromLatin1(service.fingerprint())},
               {});
}

BENCHMARK(BM_LauncherStart)->UseManualTime()->Iterations(1)->Repetitions(7);
BENCHMARK(BM_BareDashboardStartReference)->UseManualTime()->Iterations(1)->Repetitions(7);

const vintra::bench::RatioPair kStartRatio{"Launcher start", "BM_LauncherStart",
                                           "BM_BareDashboardStartReference", 1 / 1.03};
const vintra::bench::RatioPair kPssRatio{"Launcher start PSS", "BM_LauncherStart",
                                         "BM_BareDashboardStartReference", 1 / 1.05, "pss_mb"};

}  // namespace
