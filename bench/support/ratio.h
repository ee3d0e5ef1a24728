#pragma once

#include <string>

// Shared main for the benchmark programs: runs the benchmarks with the usual console output, then
// prints one line for each declared pair of our code against a reference doing the same work:
//
//   RATIO <name>: <x.xx> (our throughput / reference throughput; target >= 0.9)
//
// A pair may name its own target (a start twice as quick as the reference's is a target of 2),
// and may compare a user counter that both benchmarks report instead of their time: the lowest
// value each side reported counts, lower being better, and the line reads reference / ours.
// Each side counts its best real time per iteration over all of its runs (use Repetitions() to
// get several), which keeps a busy machine from skewing the figure. Both benchmarks of a pair
// must do the same amount of work per iteration.
//
// A benchmark program links vintra_bench_support (which holds main) and declares its pairs at
// namespace scope, naming the benchmark functions:
//
//   const vintra::bench::RatioPair kDecryptRatio{"DecryptBytes", "BM_DecryptBytes",
//                                                "BM_EvpDecryptReference"};
namespace vintra::bench {

struct RatioPair {
  RatioPair(std::string name, std::string ours, std::string reference, double target = 0.9,
            std::string counter = {});
};

}  // namespace vintra::bench
