/*
 * Runs the registered benchmarks and then compares them in pairs. RatioPair objects built before
 * main fill a shared list. While the benchmarks run, the reporter folds each result into
 * per-function minimums, and PrintRatios looks these up by the names the pairs hold. The ratios
 * must therefore come after the run, and a misspelt function name shows up only as an n/a line.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <vector>

#include "support/ratio.h"

namespace vintra::bench {

namespace {

struct DeclaredPair {
  std::string name;
  std::string ours;
  std::string reference;
  double target;
  std::string counter;
};

// Pairs are declared at namespace scope in other source files, whose initialization order against
// this one is not fixed. A static inside the function is built on first use, so the list exists
// whichever pair comes first.
std::vector<DeclaredPair>& DeclaredPairs() {
  static std::vector<DeclaredPair> pairs;
  return pairs;
}

// The console output as usual, plus the best seconds per iteration of each benchmark function.
// When only aggregates are reported (--benchmark_report_aggregates_only), the median stands in.
class BestTimeReporter : public benchmark::ConsoleReporter {
 public:
  BestTimeReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      if (run.run_type == Run::RT_Iteration) {
        // Keyed by function name without its arguments, so runs of one function with different
        // arguments share one entry.
        Keep(bestSeconds_, run.run_name.function_name, seconds);
        for (const auto& [counter, value] : run.counters) {
          Keep(lowestCounters_, run.run_name.function_name + "/" + counter, value.value);
        }
      } else if (run.aggregate_name == "median") {
        Keep(medianSeconds_, run.run_name.function_name, seconds);
      }
    }
  }

  double BestSeconds(const std::string& function) const {
    // The order matters: a median is used only when no single run of the function was recorded.
    for (const auto* times : {&bestSeconds_, &medianSeconds_}) {
      const auto entry = times->find(function);
      if (entry != times->end()) return entry->second;
    }
    return std::numeric_limits<double>::quiet_NaN();
  }

  double LowestCounter(const std::string& function, const std::string& counter) const {
    const auto entry = lowestCounters_.find(function + "/" + counter);
    return entry != lowestCounters_.end() ? entry->second : std::numeric_limits<double>::quiet_NaN();
  }

 private:
  static void Keep(std::map<std::string, double>& times, const std::string& function,
                   double seconds) {
    // An existing entry is left alone by try_emplace and then lowered if needed: 3, 2 and 5 in
    // turn leave 2.
    auto [entry, added] = times.try_emplace(function, seconds);
    if (!added) entry->second = std::min(entry->second, seconds);
  }

  std::map<std::string, double> bestSeconds_;
  std::map<std::string, double> medianSeconds_;
  std::map<std::string, double> lowestCounters_;
};

void PrintRatios(const BestTimeReporter& reporter) {
  for (const DeclaredPair& pair : DeclaredPairs()) {
    const bool byCounter = !pair.counter.empty();
    const double ours = byCounter ? reporter.LowestCounter(pair.ours, pair.counter)
                                  : reporter.BestSeconds(pair.ours);
    const double reference = byCounter ? reporter.LowestCounter(pair.reference, pair.counter)
                                       : reporter.BestSeconds(pair.reference);
    // Written as negated comparisons so that NaN, the mark of a missing result, is caught along
    // with zero.
    if (!(ours > 0) || !(reference > 0)) {
      std::printf("RATIO %s: n/a (%s or %s did not run)\n", pair.name.c_str(), pair.ours.c_str(),
                  pair.reference.c_str());
      continue;
    }
    // Time per iteration is the inverse of throughput, so the reference goes on top: 3 ms against
    // our 2 ms prints 1.50.
    std::printf("RATIO %s: %.2f (%s; target >= %.2g)\n", pair.name.c_str(), reference / ours,
                byCounter ? ("reference " + pair.counter + " / ours").c_str()
                          : "our throughput / reference throughput",
                pair.target);
  }
  std::fflush(stdout);
}

}  // namespace

RatioPair::RatioPair(std::string name, std::string ours, std::string reference, double target,
                     std::string counter) {
  DeclaredPairs().push_back(
      {std::move(name), std::move(ours), std::move(reference), target, std::move(counter)});
}

}  // namespace vintra::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vintra::bench::BestTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  vintra::bench::PrintRatios(reporter);
  return 0;
}
