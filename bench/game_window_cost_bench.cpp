// What one running game window costs: the processor and the memory of a game window playing the
// tool-module movie (1000 x 600, 24 fps) against a bare browser view playing the same movie with
// the same Ruffle files. Each round runs one side in a process of its own (game_window_cost_side)
// and measures its process tree over 20 s of play after 8 s of settling: the cores it kept busy
// on average, and its proportional set size at the end. Run with
// --benchmark_enable_random_interleaving=true so that the two sides' rounds take turns.
// Target: at most 1.05x the bare view's figures (a ratio of at least 0.95).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include "support/ratio.h"

namespace {

constexpr int kMeasuredSeconds = 20;

// Runs one side until it reports; false when it did not. Its own shutdown is not waited for: the
// figures are taken before it.
bool RunSide(const char* side, double& cpuCores, double& pssMb) {
  static const QRegularExpression line(
      QStringLiteral(R"(COST cpu_cores=([0-9.]+) pss_mb=([0-9.]+))"));
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(QStringLiteral(VINTRA_COST_SIDE_PROGRAM),
                {QString::fromLatin1(side), QStringLiteral(VINTRA_BENCH_GAME_MOVIE),
                 QStringLiteral(VINTRA_FLASH_PLAYER_DIR), QString::number(kMeasuredSeconds)});
  QString output;
  QRegularExpressionMatch match;
  QElapsedTimer waited;
  waited.start();
  while (!match.hasMatch() && waited.elapsed() < 120000 && process.state() != QProcess::NotRunning) {
    process.waitForReadyRead(1000);
    output += QString::fromUtf8(process.readAllStandardOutput());
    match = line.match(output);
  }
  process.kill();
  process.waitForFinished();
  if (!match.hasMatch()) return false;
  cpuCores = match.captured(1).toDouble();
  pssMb = match.captured(2).toDouble();
  return true;
}

void MeasureSide(benchmark::State& state, const char* side) {
  for (auto _ : state) {
    double cpuCores = 0;
    double pssMb = 0;
    if (!RunSide(side, cpuCores, pssMb)) {
      state.SkipWithError("the side did not report its cost");
      break;
    }
    state.SetIterationTime(kMeasuredSeconds);
    state.counters["cpu_cores"] = cpuCores;
    state.counters["pss_mb"] = pssMb;
  }
}

void BM_GameWindowCost(benchmark::State& state) { MeasureSide(state, "game-window"); }
void BM_BareRuffleViewCostReference(benchmark::State& state) { MeasureSide(state, "bare-view"); }

BENCHMARK(BM_GameWindowCost)->UseManualTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_BareRuffleViewCostReference)->UseManualTime()->Iterations(1)->Repetitions(3);

const vintra::bench::RatioPair kCpuRatio{"Game window CPU", "BM_GameWindowCost",
                                         "BM_BareRuffleViewCostReference", 0.95, "cpu_cores"};
const vintra::bench::RatioPair kPssRatio{"Game window PSS", "BM_GameWindowCost",
                                         "BM_BareRuffleViewCostReference", 0.95, "pss_mb"};

}  // namespace
